#include "commands.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document.h"
#include "document_reading.h"
#include "json_pointer.h"
#include "platform.h"
#include "text_encoding.h"
#include "tool_error.h"

namespace vornjson {
namespace {

// An input as read: its name for messages and its bytes.
struct Source {
  std::string name;
  std::string bytes;
};

Source readSource(const std::string& operand) {
  if (operand == "-") return {"<stdin>", readStandardInput()};
  return {operand, readFile(operand)};
}

const std::string& fileOperand(const Invocation& invocation) {
  static const std::string standardInput = "-";
  return invocation.operands.empty() ? standardInput : invocation.operands[0];
}

// The files a command that takes several works on: standard input when none
// is given.
std::vector<std::string> fileOperands(const Invocation& invocation) {
  if (invocation.operands.empty()) return {"-"};
  return invocation.operands;
}

Reading readingOf(const Invocation& invocation) {
  return invocation.lenient ? Reading::Lenient : Reading::Strict;
}

// Reads the source's bytes into the document; the bytes are taken from it.
ReadText loadDocument(Source& source, Reading reading, Document& document) {
  ReadText read;
  std::string problem;
  if (!readDocument(std::move(source.bytes), reading, document, read, problem)) {
    throw invalidInput(source.name + ":" + problem);
  }
  return read;
}

// Writes UTF-8 of the text a slice at a time, so that the whole UTF-8 text
// of a large document never exists beside its UTF-16 text.
void printText(const std::u16string& text) {
  constexpr std::size_t kSlice = std::size_t(1) << 20;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + kSlice < text.size() ? at + kSlice : text.size();
    // A slice never ends between the halves of a surrogate pair.
    if (end < text.size() && (text[end - 1] & 0xFC00) == 0xD800) --end;
    writeStandardOutput(encodeUtf8(text.substr(at, end - at)));
    at = end;
  }
}

// Runs `work` on each file in turn; it returns an exit status or throws. A
// failing file is named on standard error and the others still run; the
// status is the worst of them.
template <typename Work>
int forEachFile(const Invocation& invocation, Work work) {
  int status = kExitSuccess;
  for (const std::string& operand : fileOperands(invocation)) {
    int fileStatus = kExitSuccess;
    try {
      fileStatus = work(readSource(operand));
    } catch (const ToolError& error) {
      writeStandardError(std::string("vornjson: ") + error.what() + "\n");
      fileStatus = error.status();
    }
    if (fileStatus > status) status = fileStatus;
  }
  return status;
}

int runWrite(const Invocation& invocation, bool indented) {
  return forEachFile(invocation, [&](Source source) {
    Document document;
    loadDocument(source, readingOf(invocation), document);
    printText(indented ? indentedText(document.root()) : compactText(document.root()));
    return kExitSuccess;
  });
}

// check names each bad file on a line of its own, without the tool's prefix,
// so that editors can jump to it.
int runCheck(const Invocation& invocation) {
  int status = kExitSuccess;
  for (const std::string& operand : fileOperands(invocation)) {
    const std::string name = operand == "-" ? "<stdin>" : operand;
    std::string problem;
    try {
      const bool valid = operand == "-" ? checkDocument(readStandardInput(), readingOf(invocation), problem)
                                        : checkFile(operand, readingOf(invocation), problem);
      if (valid) continue;
      writeStandardError(name + ":" + problem + "\n");
      if (status < kExitInvalid) status = kExitInvalid;
    } catch (const ToolError& error) {
      writeStandardError(std::string("vornjson: ") + error.what() + "\n");
      if (status < error.status()) status = error.status();
    }
  }
  return status;
}

int runGet(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  Source source = readSource(invocation.operands[0]);
  Document document;
  loadDocument(source, readingOf(invocation), document);
  JsonHandle value{};
  try {
    value = pointer.resolve(document.root());
  } catch (const ToolError& error) {
    throw ToolError(error.status(), source.name + ": " + error.what());
  }
  // A string prints as its text, every other value as JSON; the compact
  // writer ends its text with a line feed already.
  if (kindOf(value) == Kind::String) {
    printText(scalarText(value) + u"\n");
  } else {
    printText(compactText(value));
  }
  return kExitSuccess;
}

// The slot that `set` stores into: the member or element the pointer's last
// token names, added when it is missing. The parent must exist.
JsonHandle slotFor(const JsonPointer& pointer, JsonHandle root) {
  const std::size_t last = pointer.tokens().size() - 1;
  const JsonHandle parent = pointer.resolve(root, last);
  const std::u16string& token = pointer.tokens()[last];
  const std::string where = last == 0 ? "the document" : "'" + pointer.prefix(last) + "'";
  const std::string cannot = "cannot set '" + pointer.prefix(last + 1) + "': ";
  const Kind kind = kindOf(parent);
  if (kind == Kind::Object) return memberOf(parent, token);
  if (kind != Kind::Array) {
    throw invalidInput(cannot + where + " is " + kindName(kind) + ", not an array or object");
  }
  const std::uint32_t size = sizeOf(parent);
  std::uint64_t index = size;
  if (token != u"-" && !JsonPointer::parseIndex(token, index)) {
    throw invalidInput(cannot + "'" + encodeUtf8(token) + "' is not an index of the array " + where);
  }
  if (index > size) {
    throw invalidInput(cannot + "the array " + where + " has " + std::to_string(size) +
                       (size == 1 ? " element" : " elements") + "; an index up to " +
                       std::to_string(size) + " or '-' is allowed");
  }
  if (index == UINT32_MAX) throw invalidInput(cannot + "the array " + where + " is full");
  return elementOf(parent, static_cast<std::uint32_t>(index));
}

// The message for a VALUE that is not a document. VALUE is a JSON text, so a
// bare word is no string; the hint shows the quoted form.
std::string newValueProblem(const std::string& value, const std::string& problem) {
  const std::size_t first = value.find_first_not_of(" \t\r\n");
  const unsigned char lead = first == std::string::npos ? 0 : static_cast<unsigned char>(value[first]);
  const bool bareWord = (std::isalpha(lead) || lead >= 0x80) && value.find_first_of("\"\\'") == std::string::npos;
  const std::string hint = bareWord ? "VALUE is JSON: to set the string " + value + ", give '\"" + value + "\"'"
                                    : "VALUE is JSON (a string needs double quotes)";
  return "VALUE:" + problem + "; " + hint;
}

// Reads FILE, lets `change` edit its document and writes the whole document
// indented: to standard output, or with --in-place back to FILE through the
// safe edit, in FILE's encoding and with its line ends. An error of `change`
// is reported with FILE's name.
template <typename Change>
int rewriteDocument(const Invocation& invocation, Change change) {
  // An in-place edit holds its lock on the file from this read to the write.
  std::unique_ptr<FileEdit> edit;
  Source source;
  if (invocation.inPlace) {
    edit.reset(new FileEdit(invocation.operands[0]));
    source = {invocation.operands[0], edit->takeBytes()};
  } else {
    source = readSource(invocation.operands[0]);
  }
  Document document;
  const ReadText read = loadDocument(source, readingOf(invocation), document);
  try {
    change(document.root());
  } catch (const ToolError& error) {
    throw ToolError(error.status(), source.name + ": " + error.what());
  }
  std::u16string text = indentedText(document.root());
  if (!edit) {
    printText(text);
    return kExitSuccess;
  }
  // The library writes line feeds; a file whose lines end in CR LF keeps them.
  if (read.crLfLineEnds) text = withCrLfLineEnds(text);
  edit->replace(encodeAs(read.encoding, text));
  return kExitSuccess;
}

int runSet(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  Document newValue;
  std::string problem;
  ReadText ignored;
  if (!readDocument(invocation.operands[2], readingOf(invocation), newValue, ignored, problem)) {
    throw invalidInput(newValueProblem(invocation.operands[2], problem));
  }
  return rewriteDocument(invocation, [&](JsonHandle root) {
    replaceValue(pointer.isRoot() ? root : slotFor(pointer, root), newValue.root());
  });
}

// Removes the member or element the pointer names; a pointer that names
// nothing is reported as get reports it.
void removeAt(const JsonPointer& pointer, JsonHandle root) {
  pointer.resolve(root);
  const std::size_t last = pointer.tokens().size() - 1;
  const JsonHandle parent = pointer.resolve(root, last);
  const std::u16string& token = pointer.tokens()[last];
  // What was found has a parent that is an object, or an array and a token
  // that is an index below its size.
  std::uint64_t index = 0;
  const bool removed = kindOf(parent) == Kind::Object
                           ? removeMember(parent, token)
                           : JsonPointer::parseIndex(token, index) &&
                                 removeElement(parent, static_cast<std::uint32_t>(index));
  if (!removed) throw ToolError(kExitTrouble, "the library removed nothing at '" + pointer.prefix(last + 1) + "'");
}

int runDel(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  if (pointer.isRoot()) {
    throw usageError("the pointer '' names the whole document, which cannot be deleted (to replace it: "
                     "vornjson set FILE '' VALUE)");
  }
  return rewriteDocument(invocation, [&](JsonHandle root) { removeAt(pointer, root); });
}

// The text to encipher or decipher: the operand, or standard input without
// one final line break.
std::u16string cipherInput(const Invocation& invocation) {
  std::u16string text;
  const std::string operand = fileOperand(invocation);
  if (operand != "-") {
    if (!decodeUtf8Argument(operand, text)) throw usageError("the text is not UTF-8");
    if (text.find(u'\0') != std::u16string::npos) throw usageError("the text holds a NUL character");
    return text;
  }
  Encoding encoding = Encoding::Utf8;
  DecodeFailure failure;
  if (!decodeDocument(readStandardInput(), text, encoding, failure)) {
    throw invalidInput("<stdin>: " + failure.reason);
  }
  if (!text.empty() && text.back() == u'\n') text.pop_back();
  if (!text.empty() && text.back() == u'\r') text.pop_back();
  return text;
}

int runEncrypt(const Invocation& invocation) {
  printText(encryptText(cipherInput(invocation)) + u"\n");
  return kExitSuccess;
}

// Whether `cipherText` is, digit for digit, the cipher text of the empty text
// (the library gives the empty text for that and for every failure alike).
bool isEmptyTextCipher(std::u16string cipherText) {
  for (char16_t& unit : cipherText) {
    if (unit >= u'a' && unit <= u'f') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  // An odd count of digits makes a leading "0" stand for no byte.
  if (cipherText.size() % 2 != 0 && cipherText[0] == u'0') cipherText.erase(0, 1);
  return cipherText == encryptText(std::u16string());
}

int runDecrypt(const Invocation& invocation) {
  const std::u16string cipherText = cipherInput(invocation);
  const std::u16string text = decryptText(cipherText);
  if (text.empty() && !isEmptyTextCipher(cipherText)) {
    throw invalidInput(
        "not a cipher text of this library (not hexadecimal digits, changed, or made with "
        "another pass phrase)");
  }
  printText(text + u"\n");
  return kExitSuccess;
}

}  // namespace

int runCommand(const Invocation& invocation) {
  switch (invocation.command) {
    case Command::Format: return runWrite(invocation, true);
    case Command::Compact: return runWrite(invocation, false);
    case Command::Check: return runCheck(invocation);
    case Command::Get: return runGet(invocation);
    case Command::Set: return runSet(invocation);
    case Command::Del: return runDel(invocation);
    case Command::Encrypt: return runEncrypt(invocation);
    case Command::Decrypt: return runDecrypt(invocation);
  }
  return kExitTrouble;
}

}  // namespace vornjson
