/*
 * vorn_pa_jsonvalue: a JSON document model over UTF-16 text, with a plain C
 * interface, and an independent text cipher.
 *
 * Conventions used by every function below
 * -----------------------------------------
 * - Texts are NUL-terminated strings of UTF-16 code units (PA_WCHAR).
 *   Every length and capacity is a count of UTF-16 code units, except for
 *   the UTF-8 writers, which count bytes.
 * - A JsonHandle travels by value. Of a handle passed by value only `value`
 *   is examined (ShareJsonHandle examines `owner` instead; Reader and
 *   GetReaderError also read `owner`, to reach the document's Reader error,
 *   and a null `owner` gives them what each of them says);
 *   a null `value` is a missing argument and gives PA_E_INVALID_ARG before
 *   anything changes.
 * - A boolean result is written as exactly one byte, 1 or 0; neighbouring
 *   bytes are never touched.
 * - No function throws, aborts or logs. Failures are result codes, zero
 *   results or empty texts, as each function says.
 * - The library has no global state besides one immutable null value, no
 *   threads and no locks. Owning handles of one document may be created,
 *   shared and destroyed on different threads at once (the reference count is
 *   atomic). A document must not be used from two threads at once when either
 *   call changes it; the changing calls are the Put functions (PutComment
 *   included), Reader, ReaderUtf8, Clear, RemoveAtKey, RemoveAtIndex,
 *   GetAtIndex, GetAtKey and the DestroyJsonHandle that releases the last
 *   reference. GetKind, the Find functions,
 *   GetComment and the UTF-8 writers only read. The cipher functions share no state and may run concurrently.
 *
 * Handles
 * -------
 * A JsonHandle is a record of three pointer-sized words that the caller
 * allocates and the library fills. It is in one of three states:
 * - empty: never created, or destroyed (owner and value null);
 * - owning: filled by CreateJsonHandle or ShareJsonHandle; holds one reference
 *   to its document and must be released with DestroyJsonHandle;
 * - derived: filled by GetAtIndex, GetAtKey or a Find function; borrows its
 *   parent's owner and points at an element, a member or the parent value
 *   itself. It keeps
 *   nothing alive and must never be passed to DestroyJsonHandle. It stays
 *   usable until the last owning handle of its document is destroyed, or
 *   until an ancestor of its value is replaced (any Put function, Reader),
 *   cleared (Clear) or removed (RemoveAtKey, RemoveAtIndex, which also
 *   moves the later elements of an Array). Adding other elements or
 *   members to a container never moves existing ones, so derived handles to
 *   siblings stay usable. The
 *   borrowed `owner` stays valid for as long as the document lives, even
 *   after the owning handle it came from is destroyed, so a derived handle
 *   serves ShareJsonHandle, Reader and GetReaderError like any other.
 * The `tag` word belongs to the caller: the library never interprets it.
 * Create and Destroy leave it as it is; Share, GetAtIndex, GetAtKey and the
 * Find functions copy it from the source into the record they fill.
 *
 * Copy-out protocols
 * ------------------
 * Functions that hand back text use one of three protocols. T is the text
 * (L code units, no terminator) and C is *count on entry.
 *
 * Text copy-out (GetString, GetComment, FastWriter, StyleWriter; the UTF-8
 * writers the same in bytes):
 * - buffer null or C == 0: *count = L (terminator not counted); nothing else
 *   is written.
 * - otherwise: the first min(L, C - 1) units of T are copied, the positions
 *   up to index C - 2 are filled with NUL, and index C - 1 receives a NUL. All
 *   C positions are written. *count keeps its entry value, so a cut text
 *   cannot be told from *count.
 * Example: T = "0123456789" (L = 10) and *count = 3 receives '0', '1', NUL;
 * *count stays 3. To get the whole text, query L with a null buffer, provide
 * L + 1 units and call again with *count = L + 1. A capacity of exactly L
 * loses the last unit of the text.
 *
 * Name-list copy-out (GetMemberNames): T is the name list, whose NUL units are
 * part of it and counted in L.
 * - buffer null or C == 0: *count = L.
 * - otherwise: the first min(C, L) units of T are copied; no terminator is
 *   added and positions from min(C, L) on are left untouched. *count keeps
 *   its entry value. A capacity of L receives the whole list.
 *
 * Cipher copy-out (Encrypt, Decrypt):
 * - buffer null: *count = L + 1 (the terminator IS counted).
 * - buffer not null and C == 0: nothing is written.
 * - otherwise: as the text copy-out (min(L, C - 1) units, NUL padding, NUL at
 *   index C - 1); *count keeps its entry value.
 */
#ifndef VORN_PA_JSONVALUE_H
#define VORN_PA_JSONVALUE_H

#include <stdint.h>

/* The version of this header and of the library built from it. A caller
 * can test for a function added in a later version with these numbers: the
 * minor number grows when functions are added, the major number only when
 * something a caller relies on changes. */
#define VORN_PA_JSONVALUE_VERSION_MAJOR 1
#define VORN_PA_JSONVALUE_VERSION_MINOR 2
#define VORN_PA_JSONVALUE_VERSION_PATCH 0

/* How deep arrays and objects may nest in a text given to
 * VORN_PA_JsonValue_Reader (the root container is level 1); a text that
 * opens one level more is refused with PA_E_PARSE. The bound keeps a parse
 * of hostile input cheap, and every reader of the tree it builds can count
 * on it. Trees built through the other functions may be of any depth. */
#define VORN_PA_JSONVALUE_MAX_NESTING_DEPTH 1000

/* VORN_PA_CALL: the calling convention of every function below (the C
 * convention, __cdecl, on Windows). Callers need it to type a pointer to one
 * of them, for example one resolved with GetProcAddress:
 *   typedef PA_RESULT (VORN_PA_CALL *ReaderFunction)(JsonHandle, const PA_WCHAR *);
 * VORN_PA_EXTERN(type): declares a function of the library returning `type`,
 * with its linkage, its visibility and VORN_PA_CALL together. */
#if defined(_WIN32)
#  include <wchar.h>
/* The UTF-16 code unit: the 16-bit wchar_t of Windows. */
typedef wchar_t PA_WCHAR;
#  define VORN_PA_CALL __cdecl
#  if defined(VORN_PA_JSONVALUE_BUILDING)
/* The DLL exports its functions through its module-definition file. */
#    define VORN_PA_EXTERN(type) extern type VORN_PA_CALL
#  else
#    define VORN_PA_EXTERN(type) extern __declspec(dllimport) type VORN_PA_CALL
#  endif
#else
#  if defined(__cplusplus)
/* The UTF-16 code unit (char16_t is a built-in type in C++). */
typedef char16_t PA_WCHAR;
#  else
#    include <uchar.h>
/* The UTF-16 code unit. */
typedef char16_t PA_WCHAR;
#  endif
#  define VORN_PA_CALL
#  if defined(__GNUC__)
#    define VORN_PA_EXTERN(type) extern __attribute__((visibility("default"))) type VORN_PA_CALL
#  else
#    define VORN_PA_EXTERN(type) extern type VORN_PA_CALL
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A 32-bit result code. Every failure code has its top bit set. */
typedef uint32_t PA_RESULT;

/* Success. */
#define PA_S_OK ((PA_RESULT)0x20FF0000u)
/* A required pointer argument is null, or the handle's `value` (for
 * ShareJsonHandle its `owner`) is null. Nothing was changed. */
#define PA_E_INVALID_ARG ((PA_RESULT)0xE0FF0007u)
/* An allocation failed, or a text would exceed what a 32-bit count can
 * describe. */
#define PA_E_OUT_OF_MEMORY ((PA_RESULT)0xE0190016u)
/* The JSON text was not accepted (Reader). */
#define PA_E_PARSE ((PA_RESULT)0xE0E00B01u)
/* General failure inside the text cipher; no exported function returns it. */
#define PA_E_FAIL ((PA_RESULT)0xE0FF0001u)
/* Base of "a system call failed inside the text cipher": OR-ed with the low
 * 16 bits of the system error code. No exported function returns it. */
#define PA_E_WIN32 ((PA_RESULT)0xE0F00000u)

/* Opaque types behind the handle's words. */
typedef struct VORN_PA_SharedValue VORN_PA_SharedValue;
typedef struct VORN_PA_Value VORN_PA_Value;

/* The handle record: three pointer-sized words in this order (12 bytes on
 * 32-bit x86, 24 bytes on x86_64). */
typedef struct JsonHandle {
  uintptr_t tag;               /* the caller's word, never interpreted */
  VORN_PA_SharedValue *owner;  /* shared owner of the document, or null */
  VORN_PA_Value *value;        /* the value the handle refers to, or null */
} JsonHandle;

/* ===================================================================== *
 * Handle lifetime
 * ===================================================================== */

/* Creates a new document holding a Null value and makes *handle an owning
 * handle of it. `owner` and `value` are overwritten without being looked at:
 * destroy an owning handle before creating into its record again, or its
 * reference is never released. `tag` is left as it is.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle is null; PA_E_OUT_OF_MEMORY if
 * an allocation failed (nothing stays allocated; `owner` is null if the
 * failure came after the value was allocated, otherwise the record is
 * untouched). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_CreateJsonHandle(JsonHandle *handle);

/* Releases the reference an owning handle holds; the last release destroys
 * the document. Then stores null in `owner` and `value` and leaves `tag`.
 * A null pointer or a record whose `owner` is null (an empty handle, or one
 * destroyed before) is harmless. Never pass a derived handle: its `owner` is
 * the parent's, and the parent's reference would be released.
 * Returns PA_S_OK always. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_DestroyJsonHandle(JsonHandle *handle);

/* Makes *target a new owning handle of source's document: same `tag` and
 * `value` as source, one more reference on the document. Sharing a derived
 * handle gives an owning handle to the same element that keeps the whole
 * document alive. Whatever *target held is overwritten without release.
 * Returns PA_S_OK; PA_E_INVALID_ARG if source.owner or target is null
 * (target untouched); PA_E_OUT_OF_MEMORY (target untouched). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_ShareJsonHandle(JsonHandle source, JsonHandle *target);

/* ===================================================================== *
 * Scalar access
 * ===================================================================== */

/* Reads the value as text by the text copy-out protocol: Null gives the empty
 * text, numbers their JSON text (as the writers print them), a String its
 * text, a Bool "true" or "false". An Array or Object gives the empty text
 * (length 0). buffer may be null; count is required.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or count is null;
 * PA_E_OUT_OF_MEMORY if the text could not be built (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetString(JsonHandle handle, PA_WCHAR *buffer, uint32_t *count);

/* The numeric and boolean getters convert the value and write the result
 * through the required pointer. A conversion that fails (a number out of the
 * target's range, an Array or Object, a String without a number) writes 0
 * (0.0, false) and still returns PA_S_OK. Doubles are truncated toward zero
 * after their range test; a String is parsed as a base-10 number from its
 * start (leading white space and trailing text ignored; for the unsigned
 * types a minus sign negates modulo 2^32 or 2^64). A Bool gives 1 or 0.
 * GetBool: numbers are true when not 0 (-0.0 false, NaN true); a String is
 * true when not empty (its text is not parsed); Null is false.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or the result pointer is
 * null (nothing written); PA_E_OUT_OF_MEMORY if memory ran out while a
 * String's text was read (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetInt(JsonHandle handle, int32_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetUInt(JsonHandle handle, uint32_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetInt64(JsonHandle handle, int64_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetUInt64(JsonHandle handle, uint64_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetDouble(JsonHandle handle, double *result);
/* result: one byte, 1 or 0. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetBool(JsonHandle handle, uint8_t *result);

/* Kind tests. Each writes one byte, 1 or 0, through the required pointer.
 * IsNull, IsBool, IsString, IsArray, IsObject: the kind alone.
 * IsInt: an Int or UInt from -2^31 to 2^31-1, or a Double without fraction in
 *   that range. IsUInt: the same for 0 to 2^32-1.
 * IsIntegral: any Int or UInt, or a Double without fraction from -2^63
 *   (included) to 2^64 (excluded); NaN and infinities are not integral.
 * IsDouble and IsNumeric: any Int, UInt or Double.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or result is null. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsNull(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsBool(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsInt(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsUInt(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsIntegral(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsDouble(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsNumeric(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsString(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsArray(JsonHandle handle, uint8_t *result);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsObject(JsonHandle handle, uint8_t *result);

/* The setters replace the value's kind and content in place. The value keeps
 * its address (every handle to it sees the new content) and its own comments;
 * its old content, with every element and member, is destroyed, so derived
 * handles into the old content must not be used again.
 * The kind follows the function, not the number: PutInt64(5) makes an Int,
 * PutUInt(5) and PutUInt64(5) make a UInt.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value (or a required argument)
 * is null; PA_E_OUT_OF_MEMORY if the new content could not be allocated (the
 * value is then unchanged). */
/* text: required; a copy up to its NUL is stored. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutString(JsonHandle handle, const PA_WCHAR *text);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutInt(JsonHandle handle, int32_t number);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutUInt(JsonHandle handle, uint32_t number);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutInt64(JsonHandle handle, int64_t number);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutUInt64(JsonHandle handle, uint64_t number);
/* NaN and infinities are stored like any other number; the writers print NaN
 * as null and infinities as 1e+9999 and -1e+9999. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutDouble(JsonHandle handle, double number);
/* Only the low byte of `boolean` counts: 0x100 is false, 0x101 is true. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutBool(JsonHandle handle, uint32_t boolean);
/* Replaces target's value with a deep copy of source's value (elements,
 * members and their comments). The copy is complete before the target
 * changes, so source may be target itself or lie inside it. Both handles'
 * `value` words are required. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutJsonHandle(JsonHandle target, JsonHandle source);

/* ===================================================================== *
 * Navigation and enumeration
 * ===================================================================== */

/* Fills *target with a derived handle (tag and owner copied from handle, no
 * reference taken) to the element `index` of handle's value. A Null value
 * first becomes an empty Array. A missing element is created as Null; arrays
 * are sparse, so reaching index 5 of an empty array stores one element and
 * makes the size 6 (the others read as null). A value of any other kind is
 * left unchanged and *target refers to the value itself.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or target is null;
 * PA_E_OUT_OF_MEMORY if the element could not be added (the value may have
 * become an empty Array). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetAtIndex(JsonHandle handle, JsonHandle *target, uint32_t index);

/* Fills *target with a derived handle to the member `name` (compared code
 * unit by code unit) of handle's value. A Null value first becomes an empty
 * Object, even when name is null. A missing member is created as Null under a
 * copy of the name. A null name, or a value that is not an Object, gives a
 * derived handle to the value itself and changes nothing else.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or target is null;
 * PA_E_OUT_OF_MEMORY if the member could not be added (a Null value may have
 * become an empty Object). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetAtKey(JsonHandle handle, JsonHandle *target, const PA_WCHAR *name);

/* Returns 1 if handle's value is an Object with a member of exactly this
 * name, else 0 (also for a null name or a null handle.value). Never creates
 * anything. Not a result code. */
VORN_PA_EXTERN(uint32_t) VORN_PA_JsonValue_isMember(JsonHandle handle, const PA_WCHAR *name);

/* Returns the size of handle's value: for an Array its largest index plus 1
 * (0 when it holds no element), for an Object its number of members, for
 * every other kind and for a null handle.value 0. An Array holding index
 * 4294967295 has the size 4294967296, which does not fit: GetSize reports
 * 4294967295 for it. Not a result code. */
VORN_PA_EXTERN(uint32_t) VORN_PA_JsonValue_GetSize(JsonHandle handle);

/* Lists the member names of an Object in key order (ascending by UTF-16 code
 * units: "B" before "a", "ab" before "abc"), each followed by one NUL, then
 * one more NUL, by the name-list copy-out protocol. Every value that is not
 * an Object, and an empty Object, gives the list of one NUL (L = 1).
 * Example: members "b" and "a" give a, NUL, b, NUL, NUL (L = 5); with
 * *count = 2 the buffer receives a, NUL and nothing beyond.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or count is null;
 * PA_E_OUT_OF_MEMORY if the list could not be built (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetMemberNames(JsonHandle handle, PA_WCHAR *buffer, uint32_t *count);

/* Empties an Array or Object: every element or member is destroyed (derived
 * handles into them, at any depth, must not be used again); the container
 * keeps its kind and its own comments. Any other value, and a null
 * handle.value, is left unchanged. Returns nothing. */
VORN_PA_EXTERN(void) VORN_PA_JsonValue_Clear(JsonHandle handle);

/* ===================================================================== *
 * JSON text in
 * ===================================================================== */

/* Parses `text`, a JSON text read up to its terminating NUL, into the value
 * that handle refers to: the whole document for an owning handle, only that
 * element or member for a derived handle (the rest of the document is left
 * as it is).
 *
 * The accepted text is standard JSON, with these additions:
 * - Any kind of value may be the root: a number, a string, true, false or
 *   null alone is a complete document.
 * - Comments may stand wherever a token may stand: block comments (from a
 *   slash and a star to the next star and slash) and line comments (from two
 *   slashes up to and including the next line feed or carriage return, or to
 *   the end of the text). Two places take no comment: between a member name
 *   and its colon, and between the brackets of an empty array (a comment
 *   there makes the array hold one element, and the text is refused).
 * - Anything after the root value is ignored: one more token is read, with
 *   the comments before it, and it and all that follows are not examined
 *   ("true x", "{} }" and "1 2" are accepted).
 * White space is space, tab, line feed and carriage return. Literals are
 * case-sensitive. Strings may hold any unit raw (control characters and
 * unpaired surrogates pass as they are); the escapes are \" \\ \/ \b \f \n
 * \r \t and \uXXXX, where a high surrogate (D800 to DBFF) must be followed
 * by a second \u escape whose low 10 bits complete the pair. A string value
 * or member name that holds U+0000 ends there. A member name given twice
 * keeps the later value.
 * Numbers: an integer (optional minus sign, digits, leading zeros allowed)
 * from -2^63 to 2^64-1 becomes a signed integer when negative or at most
 * 2^31-1, and an unsigned one from 2^31 up; an integer outside that range is
 * refused, never read as a real. A number with a point, an exponent, a plus
 * sign or an inner minus sign is a real, read from its start as far as it
 * forms a number ("1.2.3" reads 1.2, "1-2" and "1e" read 1); a magnitude
 * beyond the range of a double reads as infinity (so 1e+9999, which the
 * writers produce for infinity, reads back as infinity) and one below it as
 * zero, with the sign. The decimal point is "." whatever the process locale.
 * Nesting: arrays and objects may nest VORN_PA_JSONVALUE_MAX_NESTING_DEPTH
 * (1000) levels deep (the root container is level 1); a text that opens a
 * 1001st level is refused.
 *
 * Comments stay with the values and are written back by StyleWriter:
 * - A line comment, or a block comment without a line break, that starts on
 *   the line where a value ended becomes that value's same-line comment;
 *   several on that line are joined by a space.
 * - Comments after the last entry of an array or object, before its closing
 *   bracket, become that entry's comment after (for an object, the member
 *   with the greatest name); in an empty object, the object's same-line
 *   comment.
 * - Every other comment is kept for the next value and becomes its comment
 *   before; several of them are joined by a line feed.
 * - Comments after the root value that are not on its line become the
 *   root's comment after, also when the text is refused (comments met while
 *   a refused text is read on to its closing brackets end there too).
 * - A member name given twice keeps the comments of both occurrences, the
 *   earlier first, joined as above; those inside the earlier value go with
 *   that value.
 * Comment texts are stored with their delimiters; a line comment keeps the
 * line break that ended it.
 *
 * The value is not reset first: it changes only as the text assigns to it.
 * A refused text leaves what was assigned before the error: an array cut
 * short (an opening bracket, 1, a comma, 2) holds the elements 1 and 2; an
 * element or member whose value failed is Null; a text whose first token is
 * no value (an empty text, white space, a stray letter) leaves the value's
 * kind and content as they were. The value keeps the comments it carried in
 * every slot the text does not fill; a comment before the root replaces its
 * comment before. Derived handles into the value's old content must not be
 * used after the call, whatever its result.
 *
 * Every call that gets past its argument checks records its outcome in the
 * document, for GetReaderError (below): a success clears it, a refusal keeps
 * the reason and where it was found.
 *
 * Returns PA_S_OK when the root value was read; PA_E_PARSE when the text was
 * refused (GetReaderError tells why and where); PA_E_INVALID_ARG if
 * handle.value or text is null (nothing changed, the document's Reader error
 * included); PA_E_OUT_OF_MEMORY if an allocation failed (the value holds what
 * was assigned before the failure). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_Reader(JsonHandle handle, const PA_WCHAR *text);

/* Reports why the most recent Reader call on handle's document refused its
 * text; a Reader call here is one of Reader or ReaderUtf8 (below, which
 * counts offset in bytes). The document is the one handle belongs to: a Reader call through any
 * of its handles, owning or derived, and into any of its values, sets what
 * every handle of the document reports. A new document has no error; a
 * Reader call that succeeds clears it; no other function changes it, and
 * PutJsonHandle does not copy it into another document.
 *
 * message and count: the Reader's message by the text copy-out protocol
 * (above), the same as GetString; message may be null, count is required.
 * The messages are fixed ASCII texts, for example
 * "Syntax error: value, object or array expected." and
 * "Missing ',' or ']' in array declaration".
 * line, column, offset: where the error was found. line and column start at
 * 1; the column counts UTF-16 code units from the start of its line; a line
 * feed, a carriage return, or a carriage return followed by a line feed ends
 * a line. offset counts UTF-16 code units from the start of the text, from
 * 0. The place is inside a string where decoding it failed (at its bad
 * escape, for example), otherwise the start of the token that was refused
 * (the end of the text for a text that stops too early). Each of the three
 * may be null and is then not written; a number that does not fit in 32 bits
 * is reported as 4294967295.
 * With no error kept (the last Reader call succeeded, or there was none):
 * PA_S_OK, the empty text (length 0), and 0 in line, column and offset.
 *
 * Example: Reader refuses the text of the two lines "[1," and "2 x]" (a
 * line feed at offset 3 between them). Then a length query
 * (message null) sets *count to 39, the length of
 * "Missing ',' or ']' in array declaration", and line 2, column 3, offset 6
 * mark the x. With *count = 8 the buffer receives "Missing" and a NUL, and
 * *count stays 8.
 *
 * It reads the document and changes nothing: like GetString, it may run on
 * several threads at once, but not while another call changes the document.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value, handle.owner or count
 * is null (nothing written); PA_E_OUT_OF_MEMORY if the last Reader call ran
 * out of memory, either during the parse or while it kept its error (the
 * Reader's own result stays what the parse gave); nothing is written then. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetReaderError(JsonHandle handle, PA_WCHAR *message, uint32_t *count,
                                                            uint32_t *line, uint32_t *column, uint32_t *offset);

/* ===================================================================== *
 * Text cipher
 * ===================================================================== */

/* Encrypt and Decrypt turn a text into a cipher text of hexadecimal digits
 * and back. They are independent of the handles above.
 *
 * The cipher text of a text T is RC4, keyed with the 16-byte MD5 digest of
 * the library's pass phrase and applied from the start of the key stream, to
 * the UTF-8 form of T followed by one NUL byte, written as two uppercase
 * digits per byte ("0" to "9", "A" to "F"). It has no header, salt,
 * initialization vector, length field or check value, so it is exactly
 * 2 x (UTF-8 length + 1) digits long and the same text always gives the same
 * cipher text.
 *
 * This is compatible obfuscation, NOT protection for secrets: RC4 is broken,
 * every call of every copy of a build uses one fixed key, and nothing detects
 * a changed cipher text.
 *
 * The pass phrase is fixed when the library is built, by the CMake cache
 * variable VORN_CIPHER_PASS_PHRASE (hashed as its bytes, without terminator).
 * A library built with another value than the default cannot read cipher
 * texts made with the default, nor the other way round: Decrypt then gives
 * other bytes, usually the empty text.
 *
 * Both functions hand back their result by the cipher copy-out protocol
 * (above): a null buffer asks for the length, reported with the terminator
 * counted; a capacity C > 0 receives at most C - 1 units, NUL padding and a
 * NUL at index C - 1; a capacity of 0 with a buffer receives nothing. *count
 * is written only by the length query. Example: Encrypt of "A" gives 4
 * digits; a length query reports 5; *count = 3 receives the first two digits
 * and a NUL, and *count stays 3.
 *
 * If text or count is null, they return at once: neither *count nor buffer
 * is touched. They report no error: every failure (memory exhausted, the
 * system's cipher services not available, the failures named below) gives
 * the empty text, which a length query reports as 1 and a copy stores as an
 * empty string. An empty result cannot be told from the decryption of the
 * empty text. They share no state and may run on several threads at once. */

/* Encrypts `text`, read up to its terminating NUL. A surrogate that is not
 * part of a pair is enciphered as U+FFFD, which is what Decrypt gives back.
 * The empty text gives a cipher text of 2 digits (length query 3). A text
 * whose cipher text and terminator would exceed 4294967295 units gives the
 * empty text. */
VORN_PA_EXTERN(void) VORN_PA_JsonValue_Encrypt(const PA_WCHAR *text, PA_WCHAR *buffer, uint32_t *count);

/* Decrypts the cipher text `text`, read up to its terminating NUL. Digits of
 * either case are accepted. They are paired from the end: an odd number of
 * digits makes the leading digit a byte of its own, or nothing when it is
 * "0". The result is the deciphered bytes up to the first NUL byte, read as
 * UTF-8. The result is the empty text when the cipher text holds any unit
 * other than an ASCII hexadecimal digit (a space, a sign, a non-ASCII digit),
 * when its digits give no byte (the empty text, "0"), or when the deciphered
 * bytes before the first NUL are not well-formed UTF-8. */
VORN_PA_EXTERN(void) VORN_PA_JsonValue_Decrypt(const PA_WCHAR *text, PA_WCHAR *buffer, uint32_t *count);

/* ===================================================================== *
 * JSON text out
 * ===================================================================== */

/* FastWriter and StyleWriter write the value that `handle` refers to as JSON
 * text: the whole document through an owning handle, one element or member
 * through a derived handle. They only read the document and create nothing,
 * not even the missing elements of a sparse array, which are written as
 * null. The text is handed back by the text copy-out protocol (above);
 * buffer may be null, count is required.
 *
 * Fetching the text takes two calls, and the document must not change
 * between them. The length query counts the text without building it (it
 * allocates nothing that grows with the text); the copy writes the text
 * straight into the buffer, cut to its capacity:
 *
 *   uint32_t length = 0, capacity;
 *   PA_WCHAR *text;
 *   VORN_PA_JsonValue_StyleWriter(doc, NULL, &length);    L, no terminator
 *   text = malloc(((size_t)length + 1) * sizeof(PA_WCHAR));
 *   capacity = length + 1;
 *   VORN_PA_JsonValue_StyleWriter(doc, text, &capacity);  L units and a NUL
 *
 * Pass L + 1, not L: a capacity of exactly L receives the text without its
 * last unit (the final line feed) followed by a NUL, and *count, which keeps
 * its entry value, does not show that anything was cut. A capacity of 0 is a
 * length query, like a null buffer.
 *
 * Both texts end with one line feed (U+000A), counted in L. Both write
 * scalars alike: null, true, false; integers in decimal; doubles with 16
 * significant digits (17 where 16 would not read back as the same double),
 * always with a decimal point and with the padding zeros of the fraction cut
 * down to one (1.0, 2.50, 1.000000000000000e+16), NaN as null, infinities as
 * 1e+9999 and -1e+9999; strings and member names between quotation marks,
 * with the two-unit escapes for quotation mark, reverse solidus, backspace,
 * form feed, line feed, carriage return and tab, a six-unit escape (reverse
 * solidus, u, four uppercase hex digits) for the other units from U+0001 to
 * U+001F, and every other unit, surrogates included, as it is. Members come
 * in key order (ascending UTF-16 code units: "B" before "a", "ab" before
 * "abc"), not in the order they were added.
 *
 * Limit: a text, final line feed included, is at most 4294967294
 * (0xFFFFFFFE) units long, so that L + 1 still fits in *count; a longer text
 * is refused with PA_E_OUT_OF_MEMORY. An array of n elements takes at least
 * 5n + 1 units whatever it holds, so a sparse array with a huge index (index
 * 4000000000 of an empty array) is refused at once, before any of its text
 * is written.
 *
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or count is null;
 * PA_E_OUT_OF_MEMORY if memory ran out or the text would exceed the limit.
 * After a failure *count has not been written, and neither has the buffer,
 * with two exceptions where the failure comes after text had been written
 * into it: a text that passes the limit after it was cut to the capacity,
 * and memory running out in a tree nested more than 64 levels deep. The
 * buffer then holds NULs only. The document is never changed. */

/* The compact form: no white space outside strings, no line break before the
 * final line feed, no comments. Example: an object with the members b (an
 * array of 1, 2.5 and "x") and a (null) gives {"a":null,"b":[1,2.50,"x"]}
 * and a line feed, L = 28. A new handle (a Null value) gives null and a line
 * feed, L = 5. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FastWriter(JsonHandle handle, PA_WCHAR *buffer, uint32_t *count);

/* The indented form, with the values' comments.
 * - An object takes one line per member, "name" : value, indented by three
 *   spaces per level of nesting.
 * - An array stands on one line, [ 1, 2, 3 ], when all its elements are
 *   scalars or empty containers without comments and that line (brackets,
 *   elements and the ", " between them; the indentation and what precedes
 *   the array are not counted) is shorter than 74 units, which needs 24
 *   elements or fewer.
 *   Otherwise it takes one line per element.
 * - A nested object or array opens on the line of its member name or
 *   element and closes on a line of its own. Empty ones are {} and [].
 * - Comments are written with their markers as Reader stored them, every
 *   carriage return written as a line feed (CR LF as one LF), each comment
 *   of a slot on its own (Reader joins the comments of one slot; the white
 *   space between them is not written). A value's Before comments each take
 *   a line of their own just before the value (before its member name), at
 *   its indentation (column 0 for the root). Its SameLine comments follow
 *   the value and the comma after it, one space before each, while they can
 *   share that line; from the first one that follows a line comment or
 *   spans lines, they and then its After comments each take a line of their
 *   own after it, at its indentation. A comment is never followed by a
 *   second line break, so no empty line appears, and the text ends with
 *   exactly one line feed. Reading the text back and writing it again gives
 *   the same text.
 * Example: an object with the members obj (an object with the member k,
 * true), name ("x"), list (an array of 1, 2 and 3) and deep (an array of an
 * array of 1, and an empty object) gives these lines, each ended by a line
 * feed, L = 123:
 *   {
 *      "deep" : [
 *         [ 1 ],
 *         {}
 *      ],
 *      "list" : [ 1, 2, 3 ],
 *      "name" : "x",
 *      "obj" : {
 *         "k" : true
 *      }
 *   }
 * A new handle gives null and a line feed, L = 5. The text grows with the
 * square of the nesting depth, since every line carries its indentation. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_StyleWriter(JsonHandle handle, PA_WCHAR *buffer, uint32_t *count);

/* ===================================================================== *
 * Kinds, lookup without adding, comments
 * ===================================================================== */

/* Kinds as GetKind reports them. */
#define VORN_PA_KIND_NULL 0u
#define VORN_PA_KIND_INT 1u
#define VORN_PA_KIND_UINT 2u
#define VORN_PA_KIND_DOUBLE 3u
#define VORN_PA_KIND_STRING 4u
#define VORN_PA_KIND_BOOL 5u
#define VORN_PA_KIND_ARRAY 6u
#define VORN_PA_KIND_OBJECT 7u

/* Writes the kind of handle's value to *kind: Null 0, Int 1, UInt 2,
 * Double 3, String 4, Bool 5, Array 6, Object 7 (the VORN_PA_KIND_ numbers
 * above). A number keeps the kind it was stored with: PutInt64(5) and a
 * parsed 5 are Int, PutUInt(5) is UInt.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or kind is null
 * (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetKind(JsonHandle handle, uint32_t *kind);

/* The Find functions look a value up and never add anything: the document is
 * the same after the call, whatever it finds. When the value is there, they
 * fill *target with a derived handle to it (tag and owner copied from handle,
 * no reference taken; it lives as a handle from GetAtKey does) and write 1
 * to the byte *found. When it is not, they write 0 to *found, leave *target
 * untouched and still return PA_S_OK.
 * On PA_E_INVALID_ARG nothing is written, neither *target nor *found. */

/* Finds the member `name` (compared code unit by code unit) of an Object.
 * A value of any other kind has no members: *found = 0.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value, target, name or found
 * is null; PA_E_OUT_OF_MEMORY if the name could not be read (nothing
 * written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtKey(JsonHandle handle, JsonHandle *target, const PA_WCHAR *name,
                                                     uint8_t *found);

/* Finds the element `index` of an Array when it is stored: an index at or
 * beyond GetSize, and a gap of a sparse array (an index below GetSize that
 * was never given a value, which the writers print as null), are not found.
 * A value of any other kind has no elements: *found = 0.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value, target or found is
 * null. */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtIndex(JsonHandle handle, JsonHandle *target, uint32_t index,
                                                       uint8_t *found);

/* Finds the value a JSON Pointer (RFC 6901) names, starting from handle's
 * value. The pointer "" is the value itself (always found). Otherwise it is
 * a sequence of reference tokens, each after a "/"; in a token "~1" stands
 * for "/" and "~0" for "~". Each token steps one level down:
 * - on an Object every token is a member name, "", "01" and "-" included;
 * - on an Array a token is an index only when it is "0" or decimal digits
 *   without a leading zero up to 4294967295, and that element is stored (as
 *   for FindAtIndex); every other token ("-", "01", "+1", "") is not found;
 * - on any other value no token is found.
 * Example: in {"a/b": [10, {"~x": true}]} the pointer "/a~1b/1/~0x" finds
 * true, "/a~1b/01" finds nothing.
 * A malformed pointer, one that is not empty and does not start with "/",
 * or that has a "~" not followed by "0" or "1" anywhere in it (even after a
 * token that is not found), gives PA_E_INVALID_ARG.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value, target, pointer or
 * found is null or the pointer is malformed (nothing written);
 * PA_E_OUT_OF_MEMORY if a token could not be decoded (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtPointer(JsonHandle handle, JsonHandle *target,
                                                         const PA_WCHAR *pointer, uint8_t *found);

/* ===================================================================== *
 * Removal
 * ===================================================================== */

/* RemoveAtKey and RemoveAtIndex take a member or an element out of its
 * container and release it with everything below it at once. Derived
 * handles to the removed value and to anything inside it must not be used
 * again, as after a replacement. Both change the document. On
 * PA_E_INVALID_ARG nothing is written and nothing changes. */

/* Removes the member `name` (compared code unit by code unit) of an Object
 * and writes 1 to the byte *removed; every other member stays where it is,
 * and derived handles to them stay usable. Without such a member, or for a
 * value that is not an Object, nothing changes and *removed = 0.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value, name or removed is
 * null; PA_E_OUT_OF_MEMORY if the removal could not be recorded (nothing
 * changed). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_RemoveAtKey(JsonHandle handle, const PA_WCHAR *name, uint8_t *removed);

/* Removes the element `index` of an Array, for any index below GetSize, as
 * a JSON Patch "remove" does: what is there goes, a gap of a sparse array
 * included, and every later element moves down by one index with its
 * comments, so GetSize falls by one. Gaps after the index stay gaps; when
 * the last element goes and the index before it is a gap, that index is
 * stored as Null so that the size still falls by exactly one. *removed is
 * set to 1. Derived handles to the removed element, to what is inside it and
 * to every later element must not be used again; those to earlier elements
 * stay usable. An index at or beyond the array's size, or a value that is
 * not an Array, changes nothing and sets *removed to 0. (The size is the
 * largest index plus 1: an Array holding index 4294967295 has the size
 * 4294967296, for which GetSize reports 4294967295; that last index can be
 * removed all the same.)
 * Example: [10, 20, 30] without index 0 is [20, 30].
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or removed is null;
 * PA_E_OUT_OF_MEMORY if the Null before a removed last element could not be
 * stored (nothing changed). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_RemoveAtIndex(JsonHandle handle, uint32_t index, uint8_t *removed);

/* Comment slots of a value, as GetComment and PutComment number them: the
 * comment before the value, the one on its line after it, the one on the
 * lines after it (see StyleWriter for where each is written). */
#define VORN_PA_COMMENT_BEFORE 0u
#define VORN_PA_COMMENT_SAME_LINE 1u
#define VORN_PA_COMMENT_AFTER 2u

/* Copies the comment text of `slot` (Before 0, SameLine 1, After 2) of
 * handle's value by the text copy-out protocol: the text as stored, with its
 * markers (a comment read by Reader keeps them, and a line comment keeps the
 * line break that ended it); the empty text when the slot holds none.
 * It only reads the document.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or count is null or slot
 * is above 2 (nothing written). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetComment(JsonHandle handle, uint32_t slot, PA_WCHAR *buffer,
                                                      uint32_t *count);

/* Sets the comment of `slot` (Before 0, SameLine 1, After 2) of handle's
 * value to a copy of `text`, read up to its NUL. The text must be one or
 * more complete comments, each a block comment (from a slash and a star to
 * the next star and slash) or a line comment (from two slashes to a line
 * feed, a carriage return or the end of the text), with nothing but white
 * space (space, tab, line feed, carriage return) before, between and after
 * them, for example "// note", or two spaces, a block comment and a line
 * comment after it. Anything else is refused, so that StyleWriter never writes a text
 * that is not JSON with comments: "note", an unclosed block comment, a
 * comment followed by other text, a lone slash, and white space alone. The
 * empty text removes the slot's comment. A value keeps its comments when it
 * is replaced (a Put function, or Reader without a comment for that slot).
 * This changes the document.
 * Returns PA_S_OK; PA_E_INVALID_ARG if handle.value or text is null, slot is
 * above 2 or the text is refused (nothing changed); PA_E_OUT_OF_MEMORY if
 * the copy could not be made (the slot keeps the comment it had). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutComment(JsonHandle handle, uint32_t slot, const PA_WCHAR *text);

/* ===================================================================== *
 * JSON text in UTF-8
 * ===================================================================== */

/* Parses the `length` bytes at text, UTF-8 JSON text, into the value handle
 * refers to (owning or derived), as Reader does with UTF-16 text: the same
 * dialect, comments, nesting bound, results and effects on the value and its
 * comments. The bytes need no terminator and may hold NUL bytes (a NUL reads
 * as Reader reads a NUL unit inside its text). A UTF-8 byte order mark (EF
 * BB BF) at the start is passed over. The caller keeps the bytes; nothing
 * refers to them after the call. The text is decoded a piece at a time as
 * it is read: no UTF-16 copy of the whole text is made (the pieces take
 * 32 KiB, more only while one token, a long string or comment, needs it).
 *
 * Every byte must be well-formed UTF-8, also after the root value, which is
 * otherwise ignored as Reader ignores it. Refused: a continuation byte
 * without its lead, a sequence cut short (by another byte or the end), an
 * overlong form, an encoded surrogate (ED A0 to ED BF), a code point above
 * U+10FFFF, and the bytes C0, C1 and F5 to FF. The first error in the text
 * is the one kept: ill-formed bytes are reported as
 * "Invalid UTF-8 byte sequence" at their first byte, unless the parse found
 * an error in the text before them (a token that runs into them, an
 * unterminated string or comment, is not such an error).
 *
 * GetReaderError then reports as for Reader, except that offset counts
 * bytes of text from its first byte (a byte order mark included). line and
 * column still count UTF-16 code units, as for the same text given to Reader
 * (a character above U+FFFF counts 2; the byte order mark counts nothing).
 * This changes the document.
 * Returns PA_S_OK when the root value was read and every byte is
 * well-formed; PA_E_PARSE when the text was refused (GetReaderError tells
 * why and where; the value holds what was assigned before the error, all of
 * the root value when only bytes after it are ill-formed); PA_E_INVALID_ARG
 * if handle.value or text is null (nothing changed, the document's Reader
 * error included; an empty text is not null); PA_E_OUT_OF_MEMORY if an
 * allocation failed (the value holds what was assigned before the
 * failure). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_ReaderUtf8(JsonHandle handle, const char *text, uint32_t length);

/* ===================================================================== *
 * JSON text out in UTF-8
 * ===================================================================== */

/* FastWriterUtf8 and StyleWriterUtf8 write the same text as FastWriter and
 * StyleWriter, encoded as UTF-8 while it is written (no UTF-16 copy of it is
 * made): a surrogate pair becomes one four-byte character, and a surrogate
 * that is not part of a pair becomes U+FFFD (the bytes EF BF BD). The text
 * copy-out protocol applies with every length and capacity counted in
 * bytes: a null buffer or *count == 0 asks for the length L in bytes
 * (terminator not counted); otherwise the first min(L, C - 1) bytes are
 * copied, even where that cuts a character in two, every byte after them up
 * to index C - 1 is set to 0, and *count keeps its entry value. Pass L + 1.
 * The limit is 4294967294 bytes, final line feed included. They only read
 * the document. Results as for FastWriter and StyleWriter: PA_S_OK;
 * PA_E_INVALID_ARG if handle.value or count is null (nothing written);
 * PA_E_OUT_OF_MEMORY if memory ran out or the text would pass the limit
 * (*count not written; the buffer holds only NULs if bytes had been written
 * into it). */
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FastWriterUtf8(JsonHandle handle, char *buffer, uint32_t *count);
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_StyleWriterUtf8(JsonHandle handle, char *buffer, uint32_t *count);

#ifdef __cplusplus
}
#endif

#endif /* VORN_PA_JSONVALUE_H */
