// Randomized comparison of the number text conversions with MPFR, which
// rounds exactly: every text must read as the 80-bit value MPFR gives (or fail
// exactly when MPFR's value overflows), and every value must give MPFR's 18
// digits and the texts built from them. The seed is fixed, so a failure
// reproduces.
#include "core/decimal_digits.h"
#include "core/number_text.h"
#include "extended_bits.h"
#include "mpfr_extended.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

using Random = std::mt19937_64;

int Uniform(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(Random& random, int percent)
{
    return Uniform(random, 1, 100) <= percent;
}

std::string RandomDigits(Random& random, int count)
{
    std::string digits(static_cast<std::size_t>(count), '0');
    for (char& c : digits)
        c = static_cast<char>('0' + Uniform(random, 0, 9));
    if (count > 0 && digits[0] == '0')
        digits[0] = static_cast<char>('0' + Uniform(random, 1, 9));
    return digits;
}

using test::Bits;
using test::GetExtended;
using test::Mpfr;
using test::MpfrRange;
using test::SetMpfr;

// A decimal number as it is written in a text: digits before and after the
// mark and the written exponent. Its value is (integer digits, fraction
// digits) × 10^(exponent - fraction length).
struct WrittenNumber {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    int exponent = 0;
};

// The value N × 10^k written in some random layout that reads back as exactly
// that N and k: the mark anywhere (leading zeros in the fraction where the
// exponent would otherwise leave its range), the exponent written or not.
WrittenNumber Layout(Random& random, const std::string& n, std::int64_t k)
{
    WrittenNumber written;
    written.negative = Chance(random, 50);
    const auto length = static_cast<std::int64_t>(n.size());
    std::int64_t fraction = Uniform(random, 0, static_cast<int>(length));
    if (k == 0 && Chance(random, 50))
        fraction = 0;
    if (k + fraction < -4999)
        fraction = -4999 - k; // longer than N: zeros lead the fraction
    std::int64_t exponent = k + fraction;
    std::string integer = n;
    if (exponent > 4999) { // only overflowing values: move the excess into N
        integer.append(static_cast<std::size_t>(exponent - 4999), '0');
        exponent = 4999;
    }
    const auto size = static_cast<std::int64_t>(integer.size());
    if (fraction <= size) {
        written.integerDigits = integer.substr(0, static_cast<std::size_t>(size - fraction));
        written.fractionDigits = integer.substr(static_cast<std::size_t>(size - fraction));
    } else {
        written.fractionDigits = std::string(static_cast<std::size_t>(fraction - size), '0') + integer;
    }
    if (Chance(random, 10))
        written.integerDigits.insert(0, static_cast<std::size_t>(Uniform(random, 1, 3)), '0');
    written.exponent = static_cast<int>(exponent);
    return written;
}

// The text of a written number, with the optional parts chosen at random.
std::string TextOf(Random& random, const WrittenNumber& written)
{
    std::string text(static_cast<std::size_t>(Chance(random, 10) ? Uniform(random, 1, 3) : 0), ' ');
    if (written.negative)
        text += '-';
    else if (Chance(random, 10))
        text += '+';
    text += written.integerDigits;
    if (!written.fractionDigits.empty() || written.integerDigits.empty() || Chance(random, 10)) {
        text += '.';
        text += written.fractionDigits;
    }
    if (written.exponent != 0 || Chance(random, 10)) {
        text += Chance(random, 50) ? 'E' : 'e';
        const int magnitude = std::abs(written.exponent);
        if (written.exponent < 0)
            text += '-';
        else if (Chance(random, 30))
            text += '+';
        if (magnitude < 100 && Chance(random, 10))
            text += '0'; // a leading zero is read while the value is below 500
        text += std::to_string(magnitude);
    }
    if (Chance(random, 10))
        text.append(static_cast<std::size_t>(Uniform(random, 1, 3)), ' ');
    return text;
}

// The same value with the other sign.
Extended Negated(Extended value)
{
    return Extended::FromFields(!value.Negative(), value.BiasedExponent(), value.Significand());
}

// digits × 10^exponent rounded by MPFR to the 80-bit format, or nullopt when
// it overflows. Needs the 80-bit format's MpfrRange.
std::optional<Extended> MpfrRound(const std::string& digits, std::int64_t exponent)
{
    Mpfr x(64);
    const std::string text = digits + "e" + std::to_string(exponent);
    int ternary = mpfr_strtofr(x.value, text.c_str(), nullptr, 10, MPFR_RNDN);
    ternary = mpfr_subnormalize(x.value, ternary, MPFR_RNDN);
    if (mpfr_inf_p(x.value))
        return std::nullopt;
    return GetExtended(x.value);
}

// What TextToReal must give for a written number: N and N × 10^k both finite.
std::optional<Extended> ExpectedValue(const WrittenNumber& written)
{
    const std::string n = written.integerDigits + written.fractionDigits;
    const std::int64_t k = written.exponent - static_cast<std::int64_t>(written.fractionDigits.size());
    if (!MpfrRound(n, 0))
        return std::nullopt;
    const std::optional<Extended> value = MpfrRound(n, k);
    if (value && written.negative)
        return Negated(*value);
    return value;
}

// The exact decimal digits of (2m + 1) × 2^(e - 1), halfway between m × 2^e
// and (m + 1) × 2^e, as N and k with value N × 10^k.
void HalfwayDecimal(std::uint64_t m, int e, std::string& digits, std::int64_t& k)
{
    mpz_t n;
    mpz_init(n);
    mpz_set_ui(n, static_cast<unsigned long>(m));
    mpz_mul_2exp(n, n, 1);
    mpz_add_ui(n, n, 1);
    if (e - 1 >= 0) {
        mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(e - 1));
        k = 0;
    } else {
        mpz_t five;
        mpz_init(five);
        mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(1 - e));
        mpz_mul(n, n, five);
        mpz_clear(five);
        k = e - 1;
    }
    std::string text(mpz_sizeinbase(n, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, n);
    text.resize(std::strlen(text.c_str()));
    mpz_clear(n);
    digits = text;
}

// A random positive finite 80-bit value whose leading bit has a binary
// exponent in [low, high], subnormal when below -16382.
Extended RandomExtended(Random& random, int low, int high)
{
    const int top = Uniform(random, low, high);
    std::uint64_t m = std::uniform_int_distribution<std::uint64_t>()(random);
    if (top >= -16382) {
        m |= std::uint64_t{1} << 63;
        return Extended::FromFields(false, static_cast<std::uint16_t>(top + Extended::kBias), m);
    }
    const int bits = top + 16446; // 1 ... 64
    m >>= 64 - bits;
    m |= std::uint64_t{1} << (bits - 1);
    return Extended::FromFields(false, 0, m); // m × 2^-16445
}

// Halfway between x and the next value up, written in full, possibly nudged
// just below or above by extra digits or cut to fewer digits.
void HalfwayNumber(Random& random, Extended x, std::string& digits, std::int64_t& k)
{
    // x = m × 2^unit, with m's leading bit at bit 63 unless x is subnormal.
    HalfwayDecimal(x.Significand(), x.UnitExponent(), digits, k);
    switch (Uniform(random, 0, 3)) {
    case 0:
        break; // the exact tie
    case 1: { // just above
        const int extra = Uniform(random, 1, 6);
        digits += std::string(static_cast<std::size_t>(extra - 1), '0') + "1";
        k -= extra;
        break;
    }
    default: { // cut to fewer digits, rounded down or up: close to the tie
        const int keep = Uniform(random, 18, 60);
        if (static_cast<int>(digits.size()) > keep) {
            k += static_cast<std::int64_t>(digits.size()) - keep;
            digits.resize(static_cast<std::size_t>(keep));
            if (Chance(random, 50)) {
                std::size_t i = digits.size();
                while (i > 0 && digits[i - 1] == '9')
                    digits[--i] = '0';
                if (i == 0)
                    digits.insert(0, "1");
                else
                    ++digits[i - 1];
            }
        }
        break;
    }
    }
}

TEST(NumberTextDifferential, TextToRealGivesTheCorrectlyRoundedValue)
{
    Random random(20240601);
    const MpfrRange range;
    int checked = 0;
    const auto check = [&](const WrittenNumber& written) {
        const std::string text = TextOf(random, written);
        const std::optional<Extended> expected = ExpectedValue(written);
        ++checked;
        try {
            const Extended value = TextToReal(text, '.');
            if (!expected || Bits(value) != Bits(*expected)) {
                ADD_FAILURE() << "text '" << text << "' read as " << Bits(value) << ", MPFR gives "
                              << (expected ? Bits(*expected) : "overflow");
                return false;
            }
        } catch (const ConversionError&) {
            if (expected) {
                ADD_FAILURE() << "text '" << text << "' failed, MPFR gives " << Bits(*expected);
                return false;
            }
        }
        return true;
    };
    const auto checkValue = [&](const std::string& n, std::int64_t k) { return check(Layout(random, n, k)); };

    int failures = 0;
    const auto run = [&](int count, auto&& one) {
        for (int i = 0; i < count && failures < 10; ++i)
            failures += one() ? 0 : 1;
    };
    // Up to 19 digits near 1: the common case.
    run(30000, [&] { return checkValue(RandomDigits(random, Uniform(random, 1, 19)), Uniform(random, -40, 20)); });
    // More digits, any exponent.
    run(20000, [&] {
        const int length = Uniform(random, 20, 45);
        return checkValue(RandomDigits(random, length), Uniform(random, -4999 - length, 4999));
    });
    run(4000, [&] {
        const int length = Uniform(random, 46, 900);
        return checkValue(RandomDigits(random, length), Uniform(random, -4960 - length, 4940 - length));
    });
    // Subnormal range and the edge of overflow.
    run(15000, [&] {
        const int length = Uniform(random, 1, 40);
        return checkValue(RandomDigits(random, length), Uniform(random, -4955, -4930) - length);
    });
    run(5000, [&] {
        const int length = Uniform(random, 1, 40);
        return checkValue(RandomDigits(random, length), Uniform(random, 4930, 4934) - length);
    });
    // Ties between adjacent values (and near-ties) written in full decimal:
    // normal values within 2^±2000, large ones, subnormals (cut short: the
    // full ties have over 11,000 digits).
    run(20000, [&] {
        std::string n;
        std::int64_t k = 0;
        HalfwayNumber(random, RandomExtended(random, -200, 200), n, k);
        return checkValue(n, k);
    });
    run(3000, [&] {
        std::string n;
        std::int64_t k = 0;
        HalfwayNumber(random, RandomExtended(random, -2000, 16383), n, k);
        return checkValue(n, k);
    });
    run(3000, [&] {
        std::string n;
        std::int64_t k = 0;
        HalfwayNumber(random, RandomExtended(random, -16445, -16300), n, k);
        return checkValue(n, k);
    });
    // N near the 4933 digits allowed, with an exponent that brings the value
    // back: the digits alone decide.
    run(1000, [&] {
        std::string n = RandomDigits(random, Uniform(random, 4925, 4934));
        if (Chance(random, 50))
            n.replace(0, 8, Chance(random, 50) ? "11897314" : "11897315");
        return checkValue(n, -Uniform(random, 0, 4999));
    });
    // Random values printed with 17 to 25 digits.
    run(10000, [&] {
        const Extended x = RandomExtended(random, -16445, 16383);
        Mpfr value(64);
        SetMpfr(value.value, x);
        char buffer[64];
        mpfr_exp_t exponent = 0;
        const int length = Uniform(random, 17, 25);
        mpfr_get_str(buffer, &exponent, 10, static_cast<std::size_t>(length), value.value, MPFR_RNDN);
        return checkValue(buffer, exponent - length);
    });
    // The largest value, the tie above it and its neighbours.
    run(40, [&] {
        std::string n;
        std::int64_t k = 0;
        HalfwayNumber(random, test::kLargestExtended, n, k);
        return checkValue(n, k);
    });
    EXPECT_EQ(failures, 0);
    EXPECT_GE(checked, 100000);
}

// R and X from MPFR: `value` must be finite and not zero.
detail::DecimalDigits MpfrDigits(Extended value)
{
    Mpfr x(64);
    SetMpfr(x.value, Extended::FromFields(false, value.BiasedExponent(), value.Significand()));
    char buffer[32];
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buffer, &exponent, 10, 18, x.value, MPFR_RNDN);
    return {std::stoull(buffer), static_cast<int>(exponent)};
}

std::uint64_t PowerOf10(int n)
{
    std::uint64_t power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// The text of a style computed from R and X with integer arithmetic.
std::string ReferenceText(Extended value, const detail::DecimalDigits& exact, FloatStyle style,
                          int precision, int digits)
{
    // The rounded magnitude is q × 10^(x - n), q of n digits.
    int x = exact.exponent;
    int n = style == FloatStyle::Fixed ? x + digits : precision;
    std::uint64_t q = 0;
    if (n < 0) {
        n = 0;
        x = 0;
    } else {
        n = std::min(n, precision);
        const std::uint64_t scale = PowerOf10(detail::kSignificantDigits - n);
        q = exact.digits / scale;
        if (exact.digits / (scale / 10) % 10 >= 5)
            ++q;
        if (q == PowerOf10(n)) { // carried into a new digit
            q = 1;
            n = 1;
            ++x;
        }
    }
    const std::string sign = value.Negative() && q != 0 ? "-" : "";
    std::string d = q == 0 ? "" : std::to_string(q);
    while (!d.empty() && d.back() == '0')
        d.pop_back();

    if (style == FloatStyle::Fixed && x <= precision) {
        // q × 10^(x - n) in units of 10^-digits, then the point put in.
        std::uint64_t units = q * PowerOf10(x - n + digits);
        std::string text = std::to_string(units);
        if (text.size() <= static_cast<std::size_t>(digits))
            text.insert(0, static_cast<std::size_t>(digits) + 1 - text.size(), '0');
        if (digits > 0)
            text.insert(text.size() - static_cast<std::size_t>(digits), ".");
        return sign + text;
    }
    if (style == FloatStyle::Scientific) {
        std::string mantissa = d.empty() ? "0" : d;
        mantissa.resize(static_cast<std::size_t>(precision), '0');
        const int e = d.empty() ? 0 : x - 1;
        std::string exponent = std::to_string(std::abs(e));
        if (exponent.size() < static_cast<std::size_t>(digits))
            exponent.insert(0, static_cast<std::size_t>(digits) - exponent.size(), '0');
        return sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" + (e < 0 ? "-" : "+") + exponent;
    }
    if (d.empty())
        return "0";
    if (x > precision || x < -3)
        return sign + d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + "E" + std::to_string(x - 1);
    if (x <= 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-x), '0') + d;
    std::string whole = d.substr(0, std::min(d.size(), static_cast<std::size_t>(x)));
    whole.resize(static_cast<std::size_t>(x), '0');
    return sign + whole + (d.size() > static_cast<std::size_t>(x) ? "." + d.substr(static_cast<std::size_t>(x)) : "");
}

struct Format {
    FloatStyle style;
    int precision;
    int digits;
};

// The styles, precisions and digits the program writes its values with.
constexpr Format kProgramFormats[] = {
    {FloatStyle::General, 6, 3}, {FloatStyle::General, 7, 3}, {FloatStyle::General, 3, 3},
    {FloatStyle::Fixed, 6, 1},   {FloatStyle::Fixed, 6, 3},   {FloatStyle::Scientific, 4, 2},
};

// The double nearest to (D + 1/2) × 10^exponent, or one of its neighbours,
// for a random D of `digits` digits (none: D = 0): next to a rounding boundary
// of a text cut after those digits.
double NearBoundary(Random& random, int digits, int exponent)
{
    const std::string n = RandomDigits(random, digits) + "5";
    Mpfr x(53);
    mpfr_set_str(x.value, (n + "e" + std::to_string(exponent - 1)).c_str(), 10, MPFR_RNDN);
    double value = mpfr_get_d(x.value, MPFR_RNDN);
    switch (Uniform(random, 0, 2)) {
    case 0:
        value = std::nextafter(value, 0.0);
        break;
    case 1:
        value = std::nextafter(value, 1e300);
        break;
    default:
        break;
    }
    return value;
}

TEST(NumberTextDifferential, RealToTextGivesMpfrsDigitsAndTexts)
{
    Random random(20240602);
    int failures = 0;
    int checked = 0;
    const auto check = [&](Extended value) {
        if (failures >= 10 || value.IsZero() || value.BiasedExponent() == Extended::kMaxBiasedExponent)
            return;
        ++checked;
        const detail::DecimalDigits expected = MpfrDigits(value);
        const detail::DecimalDigits digits = detail::ExactDecimalDigits(value);
        if (digits.digits != expected.digits || digits.exponent != expected.exponent) {
            ++failures;
            ADD_FAILURE() << "value " << Bits(value) << ": R " << digits.digits << " X " << digits.exponent
                          << ", MPFR gives " << expected.digits << " X " << expected.exponent;
            return;
        }
        for (const Format& format : kProgramFormats) {
            const std::string text = RealToText(value, format.style, format.precision, format.digits, '.');
            const std::string reference = ReferenceText(value, expected, format.style, format.precision, format.digits);
            if (text != reference) {
                ++failures;
                ADD_FAILURE() << "value " << Bits(value) << " (R " << expected.digits << " X " << expected.exponent
                              << ") in style " << static_cast<int>(format.style) << " " << format.precision << " "
                              << format.digits << ": '" << text << "', expected '" << reference << "'";
            }
        }
    };

    // Doubles of any bit pattern, and of the magnitudes the program meets.
    for (int i = 0; i < 30000; ++i) {
        const std::uint64_t bits = std::uniform_int_distribution<std::uint64_t>()(random);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        check(Extended::FromDouble(value));
    }
    for (int i = 0; i < 20000; ++i) {
        const double value = std::ldexp(static_cast<double>(random() >> 11), Uniform(random, -90, 30));
        check(Extended::FromDouble(Chance(random, 20) ? -value : value));
    }
    // 80-bit values across the whole range, subnormals included.
    for (int i = 0; i < 15000; ++i) {
        const Extended value = RandomExtended(random, -16445, 16383);
        check(Chance(random, 50) ? Negated(value) : value);
    }
    // Doubles next to the rounding boundaries of the program's formats: cut
    // after 3, 4, 6 or 7 significant digits, or at the first or third decimal.
    for (int i = 0; i < 30000; ++i) {
        const int cut = std::array{3, 4, 6, 7}[static_cast<std::size_t>(Uniform(random, 0, 3))];
        check(Extended::FromDouble(NearBoundary(random, cut, Uniform(random, -12, 12) - cut)));
        check(Extended::FromDouble(NearBoundary(random, Uniform(random, 0, 6), Chance(random, 50) ? -1 : -3)));
    }
    // 80-bit values next to ties of the 18 digits themselves: the exponents
    // keep them normal, where MPFR's neighbours at 64 bits are the 80-bit ones.
    for (int i = 0; i < 5000; ++i) {
        Mpfr x(64);
        const std::string n = RandomDigits(random, 18) + "5";
        mpfr_set_str(x.value, (n + "e" + std::to_string(Uniform(random, -4000, 4000))).c_str(), 10, MPFR_RNDN);
        check(GetExtended(x.value));
        mpfr_nextbelow(x.value);
        check(GetExtended(x.value));
        mpfr_nextabove(x.value);
        mpfr_nextabove(x.value);
        check(GetExtended(x.value));
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GE(checked, 100000);
}

} // namespace
} // namespace dosivane
