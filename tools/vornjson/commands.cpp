#include "commands.h"

#include <cctype>
#include <string>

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

Reading readingOf(const Invocation& invocation) {
  return invocation.lenient ? Reading::Lenient : Reading::Strict;
}

ReadText loadDocument(const Source& source, Reading reading, Document& document) {
  ReadText read;
  std::string problem;
  if (!readDocument(source.bytes, reading, document, read, problem)) {
    throw invalidInput(source.name + ":" + problem);
  }
  return read;
}

void printText(const std::u16string& text) { writeStandardOutput(encodeUtf8(text)); }

int runWrite(const Invocation& invocation, bool indented) {
  const Source source = readSource(fileOperand(invocation));
  Document document;
  loadDocument(source, readingOf(invocation), document);
  printText(indented ? indentedText(document.root()) : compactText(document.root()));
  return kExitSuccess;
}

int runCheck(const Invocation& invocation) {
  int status = kExitSuccess;
  for (const std::string& operand : invocation.operands) {
    Source source;
    try {
      source = readSource(operand);
    } catch (const ToolError& error) {
      writeStandardError(std::string("vornjson: ") + error.what() + "\n");
      status = kExitTrouble;
      continue;
    }
    Document document;
    ReadText read;
    std::string problem;
    if (!readDocument(source.bytes, readingOf(invocation), document, read, problem)) {
      writeStandardError(source.name + ":" + problem + "\n");
      if (status == kExitSuccess) status = kExitInvalid;
    }
  }
  return status;
}

int runGet(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  const Source source = readSource(invocation.operands[0]);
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

int runSet(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  const Reading reading = readingOf(invocation);
  Document newValue;
  std::string problem;
  ReadText ignored;
  if (!readDocument(invocation.operands[2], reading, newValue, ignored, problem)) {
    throw invalidInput(newValueProblem(invocation.operands[2], problem));
  }

  const Source source = readSource(invocation.operands[0]);
  Document document;
  const ReadText read = loadDocument(source, reading, document);
  try {
    replaceValue(pointer.isRoot() ? document.root() : slotFor(pointer, document.root()),
                 newValue.root());
  } catch (const ToolError& error) {
    throw ToolError(error.status(), source.name + ": " + error.what());
  }
  const std::u16string text = indentedText(document.root());
  if (invocation.inPlace) {
    // The library writes line feeds; a file whose lines end in CR LF keeps them.
    const std::u16string fileText = endsLinesWithCrLf(read.text) ? withCrLfLineEnds(text) : text;
    replaceFile(invocation.operands[0], encodeAs(read.encoding, fileText));
  } else {
    printText(text);
  }
  return kExitSuccess;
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
    case Command::Encrypt: return runEncrypt(invocation);
    case Command::Decrypt: return runDecrypt(invocation);
  }
  return kExitTrouble;
}

}  // namespace vornjson
