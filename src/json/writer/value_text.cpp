/*
 * Appends the JSON text of a value to a string, choosing the form by the value's kind and never
 * walking into a container.
 */
#include "json/writer/value_text.h"

#include "json/number_text/scalar_text.h"

namespace Json {

void appendScalarText(WideString& out, const Value& value) {
  switch (value.kind()) {
    case ValueKind::Int:
      appendLargestInt(out, value.intPayload());
      break;
    case ValueKind::UInt:
      appendLargestUInt(out, value.uintPayload());
      break;
    case ValueKind::Double:
      appendDouble(out, value.doublePayload());
      break;
    case ValueKind::String:
      // A String without a text gives nothing, not even quotation marks.
      appendQuoted(out, value.stringText());
      break;
    case ValueKind::Bool:
      if (value.boolPayload()) {
        out.append(u"true", 4);
      } else {
        out.append(u"false", 5);
      }
      break;
    // The elements are not looked at: a filled array would come out as [] too, so only empty
    // containers belong here.
    case ValueKind::Array:
      out.append(u"[]", 2);
      break;
    case ValueKind::Object:
      out.append(u"{}", 2);
      break;
    // Any kind not named above is written as null.
    default:
      out.append(u"null", 4);
      break;
  }
}

}  // namespace Json
