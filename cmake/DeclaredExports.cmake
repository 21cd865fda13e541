# The functions the public header declares, in the order they appear: every
# "VORN_PA_EXTERN(type) VORN_PA_JsonValue_<name>(".
function(vorn_declared_exports header out_var)
  file(STRINGS ${header} decls REGEX "VORN_PA_EXTERN\\([^)]*\\) VORN_PA_JsonValue_[A-Za-z0-9]+\\(")
  set(names)
  foreach(line ${decls})
    string(REGEX MATCH "VORN_PA_JsonValue_[A-Za-z0-9]+" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()
