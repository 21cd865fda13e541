#include "commands.h"

#include <string>

#include "document.h"
#include "json_pointer.h"
#include "parse_diagnostics.h"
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

// Decodes and parses a document. On failure returns false with `problem`
// set to "LINE:COLUMN: message".
bool readDocument(const std::string& bytes, Document& document, Encoding& encoding,
                  std::string& problem) {
  std::u16string text;
  DecodeFailure failure;
  std::size_t line = 1, column = 1;
  if (!decodeDocument(bytes, text, encoding, failure)) {
    locateEnd(failure.decodedPrefix, line, column);
    problem = std::to_string(line) + ":" + std::to_string(column) + ": " + failure.reason;
    return false;
  }
  if (document.parse(text)) return true;
  const ParseDiagnostic diagnostic = diagnoseParse(text);
  problem = std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + ": " +
            diagnostic.message;
  return false;
}

Encoding loadDocument(const Source& source, Document& document) {
  Encoding encoding = Encoding::Utf8;
  std::string problem;
  if (!readDocument(source.bytes, document, encoding, problem)) {
    throw invalidInput(source.name + ":" + problem);
  }
  return encoding;
}

void printText(const std::u16string& text) { writeStandardOutput(encodeUtf8(text)); }

int runWrite(const Invocation& invocation, bool indented) {
  const Source source = readSource(fileOperand(invocation));
  Document document;
  loadDocument(source, document);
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
    Encoding encoding = Encoding::Utf8;
    std::string problem;
    if (!readDocument(source.bytes, document, encoding, problem)) {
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
  loadDocument(source, document);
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

int runSet(const Invocation& invocation) {
  const JsonPointer pointer(invocation.operands[1]);
  Document newValue;
  std::string problem;
  Encoding ignored = Encoding::Utf8;
  if (!readDocument(invocation.operands[2], newValue, ignored, problem)) {
    throw invalidInput("the new value:" + problem);
  }

  const Source source = readSource(invocation.operands[0]);
  Document document;
  const Encoding encoding = loadDocument(source, document);
  try {
    replaceValue(pointer.isRoot() ? document.root() : slotFor(pointer, document.root()),
                 newValue.root());
  } catch (const ToolError& error) {
    throw ToolError(error.status(), source.name + ": " + error.what());
  }
  const std::u16string text = indentedText(document.root());
  if (invocation.inPlace) {
    replaceFile(invocation.operands[0], encodeAs(encoding, text));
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
