// Reals read in the scanning pass give the same doubles, bit for bit, as the
// exact conversion of their text: on a fixed table of texts whose bits were
// taken from the reader before reals were read in that pass, and on a million
// random texts against the platform's exact reader.

#include <gtest/gtest.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "json/number_text/decimal_real.h"
#include "json/reader/reader.h"
#include "support/text_reader.h"
#include "support/value_lookup.h"
#include "json/value/value.h"
#include "support/wide.h"

namespace {

// Doubles are compared here as bit patterns, so -0.0 and 0.0 count as different and an error in
// the last bit shows. Both tests go through readAll, which joins many texts into one JSON array,
// parses it and returns the doubles in the order of the texts. One test holds them against stored
// bits, the other against oracleBits, which converts each text by itself. The random texts come
// from a single Random whose state moves on with each draw, so the order of draws in randomReal
// decides which texts are tested.
std::uint64_t bitsOf(double number) {
  std::uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

// Pads to 16 digits so that two patterns in a failure message line up digit by digit. The text
// needs 19 chars with its prefix and the terminating NUL, which fits in the 24.
std::string hex(std::uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, bits);
  return text;
}

// The doubles the reader makes of `texts`, read as the elements of one
// array. Before each element, optionally, a comment: a number after a
// comment is read through the token reader rather than straight from the
// cursor.
std::vector<double> readAll(const std::vector<std::string>& texts, bool afterComments) {
  std::u16string json = u"[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) json += u",";
    if (afterComments) json += u"/**/";
    // Widens char by char, which is right only for ASCII texts such as digits, signs, points and
    // exponent letters.
    json += std::u16string(texts[i].begin(), texts[i].end());
  }
  json += u"]";
  vorn_test::TextReader reader;
  Json::Value root;
  std::vector<double> numbers;
  // A function that returns a value cannot use ASSERT_*, so a failed parse is recorded with
  // ADD_FAILURE and an empty vector goes back. Callers must compare the sizes before they index
  // the result.
  if (!reader.parseText(std::move(json), root)) {
    ADD_FAILURE() << reader.errorRecords().front().message;
    return numbers;
  }
  const vorn_test::ElementLookup elements(root);
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    const Json::Value& element = elements.at(i);
    EXPECT_EQ(element.kind(), Json::ValueKind::Double) << texts[i];
    // An element of another kind still adds an entry, 0.0, so that numbers[i] keeps belonging to
    // texts[i] and one wrong kind does not shift all later comparisons.
    numbers.push_back(element.kind() == Json::ValueKind::Double ? element.doublePayload() : 0.0);
  }
  return numbers;
}

// One row of the table. The expected value is an integer, which keeps the compiler's own
// conversion of decimal literals out of the comparison.
struct KnownReal {
  const char* text;
  // The IEEE 754 layout: sign in the top bit, then 11 exponent bits, then 52 fraction bits. For
  // 1.5 that is 0x3FF8000000000000: the exponent field 0x3FF is 1023, the bias, so the scale is
  // 2^0, and the leading fraction bit adds one half.
  std::uint64_t bits;
};

// Texts and the bits the reader gave them before reals were read in the
// scanning pass: boundaries of the quick paths (2^53, 10^22, 19 digits),
// halfway cases, subnormals, the ends of the range, tokens read only as far
// as they form a number, and doubles written with 6, 15, 16 and 17 digits.
const KnownReal kKnownReals[] = {
    {"0.1", 0x3FB999999999999Au},
    {"1.5", 0x3FF8000000000000u},
    {"-0.0", 0x8000000000000000u},
    {"0e5", 0x0000000000000000u},
    {"0.0e-999", 0x0000000000000000u},
    {"1e23", 0x44B52D02C7E14AF6u},
    {"8.589973e9", 0x42000004B0400000u},
    {"9007199254740993.0", 0x4340000000000000u},
    {"9007199254740992e22", 0x47D0F0CF064DD592u},
    {"9007199254740993e22", 0x47D0F0CF064DD593u},
    {"9007199254740991e-22", 0x3EAE392010175EE5u},
    {"1e22", 0x4480F0CF064DD592u},
    {"1e-22", 0x3B5E392010175EE6u},
    {"123e-20", 0x3C36B082C2148B8Eu},
    {"4.9406564584124654e-324", 0x0000000000000001u},
    {"2.4703282292062327e-324", 0x0000000000000000u},
    {"2.4703282292062328e-324", 0x0000000000000001u},
    {"3e-324", 0x0000000000000001u},
    {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFFu},
    {"2.2250738585072012e-308", 0x0010000000000000u},
    {"2.2250738585072014e-308", 0x0010000000000000u},
    {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFu},
    {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFFu},
    {"1.7976931348623159e308", 0x7FF0000000000000u},
    {"1e-400", 0x0000000000000000u},
    {"-1e400", 0xFFF0000000000000u},
    {"1e+9999", 0x7FF0000000000000u},
    {"5.", 0x4014000000000000u},
    {"-.5", 0xBFE0000000000000u},
    {"2.e3", 0x409F400000000000u},
    {"1eE2", 0x3FF0000000000000u},
    {"1.2.3", 0x3FF3333333333333u},
    {"1-2", 0x3FF0000000000000u},
    {"1+2", 0x3FF0000000000000u},
    {"1e+", 0x3FF0000000000000u},
    {"-2.5E-", 0xC004000000000000u},
    {"1e5e5", 0x40F86A0000000000u},
    {"0.30000000000000004", 0x3FD3333333333334u},
    {"-65.613616999999977", 0xC0506745803CD140u},
    {"43.420000000000002", 0x4045B5C28F5C28F6u},
    {"-0.00012", 0xBF1F75104D551D69u},
    {"0.000000000000000000000000000000000001234567890123456789", 0x387A41A07F2AB972u},
    {"1.00000000000000011102230246251565404236316680908203125", 0x3FF0000000000000u},
    {"1.000000000000000111022302462515654042363166809082031251", 0x3FF0000000000001u},
    {"7.2057594037927933e16", 0x4370000000000000u},
    {"7.2057594037927932e16", 0x4370000000000000u},
    {"1844674407370955161.5", 0x43B999999999999Au},
    {"18446744073709551616.0", 0x43F0000000000000u},
    {"99999999999999999999.0", 0x4415AF1D78B58C40u},
    {"0.99999999999999999999", 0x3FF0000000000000u},
    {"1.9999999999999999", 0x4000000000000000u},
    {"4.35679174e-3", 0x3F71D86D609EDADBu},
    {"1234567890123456789e-30", 0x3D75B7FFDE925675u},
    {"12345678901234567890e-30", 0x3DAB25FFD636EC12u},
    {"5e-324", 0x0000000000000001u},
    {"1e308", 0x7FE1CCF385EBC8A0u},
    {"0.1e1", 0x3FF0000000000000u},
    {"1e-5", 0x3EE4F8B588E368F1u},
    {"-1e-7", 0xBE7AD7F29ABCAF48u},
    {"6.02214076e23", 0x44DFE185CA57C517u},
    {"3.141592653589793238462643383279", 0x400921FB54442D18u},
    {"2.718281828459045", 0x4005BF0A8B145769u},
    {"1.1e-1", 0x3FBC28F5C28F5C29u},
    {"0.11111111111111111111111111111111111111115", 0x3FBC71C71C71C71Cu},
    {"0.000000000000000000000000000000000000000000001e-300", 0x0000000000000000u},
    {"-4.9911105725155504e+135", 0xDC1B77AE0BF34DADu},
    {"1.715373926431966e+178", 0x64F0EEB9026E6076u},
    {"4.42516040271434e+284", 0x7B07CE91E590613Au},
    {"7941.05", 0x40BF050CCCCCCCCDu},
    {"-1.3475090132806154e-197", 0x97101DCE4E7BFB79u},
    {"-1.81996730402717e-179", 0x9AD2E144D6E8F2CFu},
    {"-8.75018624194752e+123", 0xD9AA792E1AF470EDu},
    {"-6.27201e-06", 0xBEDA4E84FB2B74C3u},
    {"1.5860846119992697e-265", 0x08F474FFB8E8AB15u},
    {"7.597954524892738e-84", 0x2EAD854756D71F03u},
    {"1.02047969457305e+105", 0x55BC79F8ADA711DFu},
    {"0.99275", 0x3FEFC49BA5E353F8u},
    {"-4.3162252145519944e+26", 0xC5765079FC5D43FFu},
    {"3.02619994415732e-52", 0x353CFC387DFAE6B7u},
    {"-3.23869668149166e-139", 0xA32EDABF5585BD73u},
    {"-0.0108522", 0xBF8639ADA0B79B0Cu},
    {"1.15589923121874e+98", 0x544B0EC76D00616Du},
    {"-3.831296467316889e-16", 0xBCBB9B7E9A319AEFu},
    {"6.4660538264327e-236", 0x0F1A50D59C0AA21Bu},
    {"-1.01097e+09", 0xC1CE2116C8000000u},
    {"7.2962671794587506e-246", 0x0D0981E8C1FA7BE4u},
    {"-5.280326478506743e+137", 0xDC86B3D3CDBDF612u},
    {"1.67321389656869e+217", 0x6D0844C269E7692Du},
    {"5.99064e+08", 0x41C1DA7EE0000000u},
    {"2.3471351557786169e+214", 0x6C716E1E6CED8137u},
    {"-3.92703626520675e+61", 0xCCB870213498F7F5u},
    {"-3.37107948641737e-159", 0x9F07B27A78869B59u},
    {"-13603.8", 0xC0CA91E666666666u},
    {"8.1347104811121388e-49", 0x35F305B0C0FC9252u},
    {"2.7371952383912e+283", 0x7AC78FB373FFBFF6u},
    {"-3.85710117139744e-240", 0x8E39B81DE71B7D0Fu},
    {"1.413", 0x3FF69BA5E353F7CFu},
    {"2.2156037317971751e-91", 0x2D1CE28856D20E5Eu},
    {"7.841697833625344e+111", 0x572A15ED48B3FDC2u},
    {"2.38030419540132e-64", 0x32B911499417AAC7u},
    {"2.09077e+08", 0x41A8EC8610000000u},
    {"-1.4287870889761718e-18", 0xBC3A5B419A43AFD2u},
    {"9.239942182940311e+226", 0x6F0F3414C47C9C0Du},
    {"-4.60494496258724e+188", 0xE71A7567EDB8C670u},
    {"5964.97", 0x40B74CF851EB851Fu},
    {"5.9056866295828163e+113", 0x578EB22E1EA5A35Fu},
    {"2.909165070467607e+72", 0x4EFA582EE029DFD8u},
    {"-2.16920426280356e+249", 0xF3B363E938295A29u},
    {"2.50896e-05", 0x3EFA4EF02EFADFF3u},
    {"6.9310153672474097e+29", 0x46217F104EB30026u},
    {"-5.882775229507853e-264", 0x8947B5FEFDA6AFA6u},
    {"3.92927348409697e+49", 0x4A3AE29B2AF0CB7Eu},
    {"-1.50439e-08", 0xBE50273C59BC9EAAu},
    {"1.7802719962921167e-19", 0x3C0A45AD6D0175E3u},
    {"6.393254796400403e+134", 0x5BEC25A986AA6FC8u},
    {"-3.57627964810177e-230", 0x904BC2DDA0EBC913u},
    {"4.2518121963593821e+236", 0x7110B72632258DE5u},
    {"5.784466687880399e+97", 0x543B14BC79E21FBDu},
    {"-9.86743707172685e-60", 0xB3AFB674D263F400u},
    {"-6.27812e-06", 0xBEDA55147C32595Au},
    {"1.4535047277321816e+111", 0x5703572BFB805A5Du},
    {"-1.64657990692782e+258", 0xF58B6A5F9C786DA8u},
    {"-5.95746613199865e-115", 0xA837793E9E8AD734u},
    {"3.89062e-10", 0x3DFABC737A6CE3AEu},
    {"5.661506902655086e+41", 0x4899FF11C2F79663u},
    {"2.860815981281152e-202", 0x16166C76AD45818Fu},
    {"-3.18602844403884e+55", 0xCB74CA30B3D68948u},
    {"79192.4", 0x40F3558666666666u},
    {"1.6286721492574822e-273", 0x074C31B6D9EFA2EAu},
    {"-2.432871424083107e-06", 0xBEC4688D35B78730u},
    {"-6.27536708407263e+274", 0xF8FD0016351AC3DCu},
    {"1.26718e+08", 0x419E3640C0000000u},
    {"2.2579710060776677e+209", 0x6B65FA68C812C075u},
    {"-2.142057162672853e-73", 0xB0D838D4F45658B4u},
    {"-1.1995980149916e+234", 0xF088256E71B67947u},
    {"-2.38199e+09", 0xC1E1BF490E000000u},
    {"-2.9910257010919965e-179", 0x9ADF073CA7E24F12u},
    {"-3.478953860461099e-05", 0xBF023D5F71C40F0Cu},
    {"-1.4604790788453e+274", 0xF8DAFF4AB7E1C400u},
    {"0.086092", 0x3FB60A2014727DCCu},
    {"-1.8659020807859031e-196", 0x974BE547500504B2u},
    {"3.756003170106989e+272", 0x788637BDBB04623Bu},
    {"2.76907130526194e+273", 0x78B4798785538439u},
    {"3.0633464487601509e-229", 0x107DB970F61EC64Bu},
    {"-1.710727587758286e-116", 0xA7E591E85A840908u},
    {"0.0116284", 0x3F87D0A16DA3718Au},
    {"4.0402714400241061e-197", 0x17282941775BD12Fu},
    {"6.509591230580903e-167", 0x1D6EB56CC3FECD4Cu},
    {"-4.72530470231263e-170", 0x9CC6D38EBB4DC39Du},
    {"-3064.31", 0xC0A7F09EB851EB85u},
    {"-3.9775108329169131e+289", 0xFC10536A39343F9Du},
    {"7.323449055534529e-100", 0x2B59A11006FE10A2u},
    {"-4.43267188156626e-66", 0xB25DE04B53658403u},
    {"0.000480382", 0x3F3F7B78FAC637E6u},
    {"-4.1990103566430578e-19", 0xBC1EFBB4D09613FEu},
    {"5.847695999398785e-302", 0x01640CFD5E7E0059u},
    {"1.20071774802056e-149", 0x2103A6EF6F7BCA28u},
    {"-1.08458e+08", 0xC199DBC040000000u},
    {"2.7525177637352769e-234", 0x0F7180EA42CE3691u},
    {"2.526788028536205e-167", 0x1D57D70ABE6C2EBCu},
    {"2.98676422186641e-10", 0x3DF4865F060ED9E0u},
    {"-1206.32", 0xC092D947AE147AE1u},
    {"-7.3485517539374326e-146", 0xA1CD5D166C667229u},
    {"-2.762460922630013e-207", 0x950C6175BE7D148Du},
    {"0.000461741746325932", 0x3F3E42BDB31D6DE9u},
    {"-12.1915", 0xC028620C49BA5E35u},
    {"1.0990510499741633e+307", 0x7FAF4D50B83A266Au},
    {"4.479224922930724e-44", 0x36EFF6FE424288A6u},
    {"6.47973867534364e+251", 0x7436A02AB71EE43Bu},
    {"-0.00322138", 0xBF6A63B937EF8589u},
    {"-2.1989050319881327e+42", 0xC8B93E004898D324u},
    {"2.8867342589916e+175", 0x645D2DCE235DAB81u},
    {"-4.735555107627e-306", 0x808A9A75BDABB05Au},
    {"-4.04266e-05", 0xBF0531F7662BED94u},
    {"-5.7709548241284179e+249", 0xF3C9CAFFB024E07Eu},
    {"-5.546063542174503e+202", 0xEA06A464360F763Eu},
    {"7.19083082472389e+92", 0x53361012DDDD274Fu},
    {"-1.26151e-05", 0xBEEA74AE24567BACu},
    {"5.8920701614902749e-308", 0x00252F2C32B41166u},
    {"-8.105792111531084e+254", 0xF4DBA3DB8471E0C4u},
    {"-6.52305965343616e-134", 0xA447B4C07713B203u},
    {"1.68102e-07", 0x3E868FF0D447B5C9u},
    {"-7.4351851039132078e-189", 0x98E09052E5853C3Fu},
    {"-5.797031974500124e-34", 0xB90814763588D987u},
    {"2.11586348016827e-288", 0x04349EA8330D49EAu},
    {"2.54082e+08", 0x41AE49F7A0000000u},
    {"6.4526994804336197e+200", 0x69A0DC20ACF37CB2u},
    {"1.19456067213286e+244", 0x729BFDEA5375F6C8u},
    {"-2.94239662224169e+274", 0xF8EB32047BBBCFE8u},
    {"8.86466e+07", 0x4195228F20000000u},
    {"8.0047662236032289e-89", 0x2DA461EB41957943u},
    {"-3.667973268328953e+112", 0xD74E810A9B826371u},
    {"1.21252348152563e-169", 0x1CDD495915AD9C13u},
    {"-1.15213e+08", 0xC19B780B20000000u},
    {"6.3774600536501961e-307", 0x005CA96B1855237Bu},
    {"-2.37155129898773e+37", 0xC7B1D77110B837FDu},
    {"2.21931468642124e+201", 0x69BCFE5AEBCF18D4u},
    {"3.31924e-08", 0x3E61D1EDC08B064Du},
    {"-6.1089517420163365e-53", 0xB51767A476976E99u},
    {"6.351467798285668e-289", 0x0418C241FA7AC604u},
    {"-4.94451522263408e-128", 0xA581230ADAEF328Du},
    {"1.9603110021981586e+105", 0x55CB59E89B5779EEu},
    {"1.816059338796787e+244", 0x72A54713A9B86C9Eu},
    {"-6.18061749778593e-138", 0xA3726687DB6B9B04u},
    {"498.15", 0x407F226666666666u},
    {"3.4704648912517096e+165", 0x624E220196711D57u},
    {"-4.52247775153582e-07", 0xBE9E598EBFEA4AADu},
    {"-1.03708483600106e+114", 0xD79AF3CA3BA29570u},
    {"7.23489e-06", 0x3EDE58676B904420u},
    {"4.5489015505785396e-79", 0x2FAAF7E9E83FA715u},
    {"-3.125642929192485e-23", 0xBB42E4B2BAD2BD1Au},
    {"-8.71445369172156e+91", 0xD30563D941E93EA3u},
    {"0.000729867", 0x3F47EA91729D702Du},
    {"-2.1338113414315463e-58", 0xB3F56E3E83C468B7u},
    {"-1.131706959985474e-113", 0xA87BDEA4D9832DA8u},
    {"-5.73642503377708e+174", 0xE437318091B58279u},
    {"0.000540556", 0x3F41B6832BBB6716u},
    {"7.1765042061070809e-167", 0x1D70ED6ACAA29B4Au},
    {"4.938963803661829e-162", 0x1E71C6A67D004CFCu},
    {"-6.37833581856706e-151", 0xA0C0B3F99EBCF367u},
    {"30.2756", 0x403E468DB8BAC711u},
};

// Reads the table three ways: as array elements, as array elements that each follow a comment, and
// one at a time as a whole document. Each way puts something different before or after the number,
// while the expected bits stay the same.
TEST(RealsBitForBit, FixedTableReadsAsBefore) {
  std::vector<std::string> texts;
  // Keeps the order of the table, since the results are matched to kKnownReals by index below.
  for (const KnownReal& known : kKnownReals) texts.push_back(known.text);
  for (const bool afterComments : {false, true}) {
    const std::vector<double> numbers = readAll(texts, afterComments);
    // Stops the test here if readAll came back empty after a failed parse; the loop below would
    // otherwise index past the end of numbers.
    ASSERT_EQ(numbers.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Comparing the hex texts makes a failure print both patterns. A comparison of the doubles
      // themselves would let 0.0 pass for the row "-0.0", whose bits are 0x8000000000000000.
      EXPECT_EQ(hex(bitsOf(numbers[i])), hex(kKnownReals[i].bits))
          << texts[i] << (afterComments ? " after a comment" : "");
    }
  }
  // At the root too, where the number ends the text.
  for (const KnownReal& known : kKnownReals) {
    // A new reader and root for each text, so nothing from one parse can carry over into the next.
    vorn_test::TextReader reader;
    Json::Value root;
    ASSERT_TRUE(reader.parseText(vorn_test::W(known.text), root)) << known.text;
    EXPECT_EQ(hex(bitsOf(root.doublePayload())), hex(known.bits)) << known.text;
  }
}

// A small fixed-seed generator, the same sequence on every platform.
class Random {
 public:
  // An xorshift step: each line mixes the state with a shifted copy of itself. Only unsigned
  // 64-bit operations are used, so bits shifted out are simply dropped. A zero state would stay
  // zero for good, but a nonzero one never becomes zero.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to bound - 1; bound must not be 0, as it is the divisor. The remainder favours low
  // results very slightly, which does not matter for bounds of a few hundred against 2^64.
  unsigned below(unsigned bound) { return static_cast<unsigned>(next() % bound); }

 private:
  // Must not be zero, see next(). Another seed gives another set of random texts.
  std::uint64_t state_ = 0x2545F4914F6CDD1Du;
};

// Takes one draw per digit. The first digit may be 0, so a caller that needs a fixed number of
// significant digits has to write the leading one itself.
void appendDigits(Random& random, unsigned count, std::string& text) {
  for (unsigned i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
}

// A real in JSON's form: a random double's shortest-or-longer text, or
// random digits (up to 24 of them, so that both the in-scan path and the
// text path are taken) with a fraction and an exponent near the ends of
// the range.
std::string randomReal(Random& random) {
  std::string text;
  // Picks one of three shapes with about equal chance. A draw added or removed anywhere in this
  // function changes all the texts that follow it in the run.
  switch (random.below(3)) {
    case 0: {
      double number;
      // Random bits can have an exponent field of all ones, which means an infinity or a NaN and
      // would print as a word rather than a number. Those are drawn again. The rest cover the
      // exponents evenly, subnormals included.
      do {
        const std::uint64_t bits = random.next();
        std::memcpy(&number, &bits, sizeof number);
      } while (!std::isfinite(number));
      // The e formats count digits after the point, so they write 18, 17 and 16 significant
      // digits, while %.17g writes at most 17. Sixteen digits do not always identify a double, so
      // the text may stand for a neighbour of number; the check is against the text, not against
      // number. The bound in below(4) must match the length of this array.
      static const char* const kFormats[] = {"%.17e", "%.16e", "%.15e", "%.17g"};
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, kFormats[random.below(4)], number);
      text = buffer;
      // %.17g drops trailing zeros and then the point, so a whole number can come out as plain
      // digits, such as 4503599627370497. The added .0 makes it a real again, as readAll expects
      // each element to be a Double.
      if (text.find_first_of(".e") == std::string::npos) text += ".0";
      return text;
    }
    case 1:
      // 17 significant digits, then a tail that puts it on or near a
      // halfway point between two doubles.
      if (random.below(2) != 0) text += '-';
      // From 1 to 9, never 0, so that this digit and the 16 after the point are 17 significant
      // ones.
      text += static_cast<char>('1' + random.below(9));
      text += '.';
      appendDigits(random, 16, text);
      // The tail brings the text to 18 or 22 significant digits, one on each side of the 19-digit
      // boundary.
      text += random.below(2) != 0 ? "5" : "49999";
      text += 'e';
      // Exponents run from -310 to 309, so the texts reach into the subnormals and past the
      // largest double. The cast comes before the subtraction because an unsigned 5 - 310 would
      // wrap to 4294966991 instead of giving -305.
      text += std::to_string(static_cast<int>(random.below(620)) - 310);
      return text;
    default:
      if (random.below(2) != 0) text += '-';
      // One to 12 digits on each side of the point, and either side may begin with zeros or
      // consist of them.
      appendDigits(random, 1 + random.below(12), text);
      text += '.';
      appendDigits(random, 1 + random.below(12), text);
      if (random.below(2) != 0) {
        text += random.below(2) != 0 ? 'e' : 'E';
        // 0 writes no sign, 1 a plus and 2 a minus, so a positive exponent appears in both of its
        // spellings.
        const unsigned sign = random.below(3);
        if (sign == 1) text += '+';
        if (sign == 2) text += '-';
        // Up to 339 after a minus and up to 319 otherwise. Even 12 integer digits with e-339 stay
        // below 1e-327, which rounds to zero. A large positive exponent need not overflow:
        // 0.000000000001e319 is 1e307.
        text += std::to_string(random.below(sign == 2 ? 340 : 320));
      }
      return text;
  }
}

// The exact reader the library used before, with its rule for magnitudes
// beyond a double's range.
std::uint64_t oracleBits(const std::string& text) {
  double number = 0.0;
  const std::from_chars_result read = Json::readDecimalReal(text.data(), text.data() + text.size(), number);
  // The whole text must have been consumed; otherwise the expected bits would belong to a mere
  // prefix of it.
  EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
  // This code alone does not tell too large from too small, so the sign of the exponent decides.
  // That is enough for randomReal's texts: with at most 12 integer digits, a negative exponent
  // cannot overflow. So -3.5e309 becomes minus infinity and 2.0e-330 becomes 0.0.
  if (read.ec == std::errc::result_out_of_range) {
    const std::size_t e = text.find_first_of("eE");
    // The npos test has to come first, as e + 1 is a usable index only when an exponent letter was
    // found.
    const bool large = e != std::string::npos && text[e + 1] != '-';
    number = large ? std::numeric_limits<double>::infinity() : 0.0;
    // Applies to zero as well: a negative text that is too small gives -0.0, with the sign bit
    // set, and the bit comparison demands the same of the reader.
    if (text[0] == '-') number = -number;
  }
  return bitsOf(number);
}

TEST(RealsBitForBit, AMillionRandomTextsReadAsTheExactReaderReadsThem) {
  // 100 batches of 10000 texts make the million, and only one batch of texts and its document is
  // held at a time.
  constexpr int kBatches = 100;
  constexpr int kTextsPerBatch = 10000;
  // Declared outside the loop so that its state runs on from batch to batch; a new one per batch
  // would produce the same 10000 texts each time.
  Random random;
  int mismatches = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    std::vector<std::string> texts;
    texts.reserve(kTextsPerBatch);
    for (int i = 0; i < kTextsPerBatch; ++i) texts.push_back(randomReal(random));
    const std::vector<double> numbers = readAll(texts, false);
    // Needed before the indexing below, since readAll returns an empty vector when the batch does
    // not parse.
    ASSERT_EQ(numbers.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::uint64_t expected = oracleBits(texts[i]);
      if (bitsOf(numbers[i]) == expected) continue;
      // The count goes on past 20, but only the first 20 mismatches are printed, so a broad
      // failure does not flood the log.
      if (++mismatches <= 20) {
        ADD_FAILURE() << texts[i] << ": read " << hex(bitsOf(numbers[i])) << ", exactly " << hex(expected);
      }
    }
  }
  // Reports the full number of mismatches, including those beyond the 20 that were printed.
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
