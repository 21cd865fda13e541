/*
 * Maps each listed token kind to a string literal through one switch, so a caller can put the
 * result in a message without copying or freeing it.
 */
#pragma once
// The name of a token kind ("ObjectOpen", ...), for test messages.

#include "json/reader/token.h"

namespace vorn_test {

inline const char* tokenKindName(Json::TokenKind kind) noexcept {
  switch (kind) {
    case Json::TokenKind::EndOfText: return "EndOfText";
    case Json::TokenKind::ObjectOpen: return "ObjectOpen";
    case Json::TokenKind::ObjectClose: return "ObjectClose";
    case Json::TokenKind::ArrayOpen: return "ArrayOpen";
    case Json::TokenKind::ArrayClose: return "ArrayClose";
    case Json::TokenKind::String: return "String";
    case Json::TokenKind::Number: return "Number";
    case Json::TokenKind::True: return "True";
    case Json::TokenKind::False: return "False";
    case Json::TokenKind::Null: return "Null";
    case Json::TokenKind::Comma: return "Comma";
    case Json::TokenKind::Colon: return "Colon";
    case Json::TokenKind::Comment: return "Comment";
    case Json::TokenKind::Error: return "Error";
  }
  // Reached only for a value that matches no case. With no default label in the switch, compilers
  // that check enum switches can report a kind left out.
  return "?";
}

}  // namespace vorn_test
