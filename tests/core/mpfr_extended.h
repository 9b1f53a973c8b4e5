// Exact conversions between Extended and MPFR numbers, and MPFR set up as an
// exact model of the 80-bit format: 64-bit precision, the format's exponent
// range, and subnormals through mpfr_subnormalize. For the tests that hold
// the core against MPFR on every processor.
#pragma once

#include <algorithm>
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include "core/extended.h"

namespace dosivane::test {

// An MPFR number of a given precision for as long as it lives.
class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t precision) { mpfr_init2(value, precision); }
    ~Mpfr() { mpfr_clear(value); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_t value;
};

class Mpz {
public:
    Mpz() { mpz_init(value); }
    ~Mpz() { mpz_clear(value); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_t value;
};

// Sets MPFR's exponent range for as long as it lives: by default the 80-bit
// format's, so that rounding, overflow and (with mpfr_subnormalize)
// subnormals are those of the format.
class MpfrRange {
public:
    explicit MpfrRange(mpfr_exp_t emin = -16444, mpfr_exp_t emax = 16384) // 0.5 × 2^-16444 is the smallest subnormal
        : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~MpfrRange()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    MpfrRange(const MpfrRange&) = delete;
    MpfrRange& operator=(const MpfrRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

inline void SetMpz(mpz_t z, std::uint64_t value)
{
    mpz_import(z, 1, 1, sizeof value, 0, 0, &value);
}

inline std::uint64_t GetMpz(const mpz_t z)
{
    std::uint64_t value = 0;
    mpz_export(&value, nullptr, 1, sizeof value, 0, 0, z);
    return value;
}

// `to` = the value of a finite or infinite Extended, exactly (at least 64
// bits of precision).
inline void SetMpfr(mpfr_t to, const Extended& value)
{
    if (value.IsInfinite()) {
        mpfr_set_inf(to, value.Negative() ? -1 : 1);
        return;
    }
    Mpz significand;
    SetMpz(significand.value, value.Significand());
    mpfr_set_z_2exp(to, significand.value, value.UnitExponent(), MPFR_RNDN);
    if (value.Negative())
        mpfr_neg(to, to, MPFR_RNDN); // exact, and gives -0 from +0
}

// The Extended that an MPFR number of the 80-bit format holds exactly: zero,
// infinity or a finite value with at most 64 significant bits within the
// range (NaN gives the default NaN).
inline Extended GetExtended(const mpfr_t from)
{
    const bool negative = mpfr_signbit(from) != 0;
    if (mpfr_nan_p(from))
        return Extended::FromFields(true, Extended::kMaxBiasedExponent, std::uint64_t{3} << 62);
    if (mpfr_inf_p(from))
        return Extended::FromFields(negative, Extended::kMaxBiasedExponent, std::uint64_t{1} << 63);
    if (mpfr_zero_p(from))
        return Extended::FromFields(negative, 0, 0);
    Mpz significand;
    mpfr_exp_t exponent = mpfr_get_z_2exp(significand.value, from);
    mpz_abs(significand.value, significand.value);
    // Leading bit at 63 for a normal value, at the smallest unit otherwise.
    const auto width = static_cast<mpfr_exp_t>(mpz_sizeinbase(significand.value, 2));
    const mpfr_exp_t unit = std::max<mpfr_exp_t>(exponent + width - 64, Extended::kMinUnitExponent);
    if (exponent > unit)
        mpz_mul_2exp(significand.value, significand.value, static_cast<mp_bitcnt_t>(exponent - unit));
    else
        mpz_tdiv_q_2exp(significand.value, significand.value, static_cast<mp_bitcnt_t>(unit - exponent));
    const std::uint64_t bits = GetMpz(significand.value);
    const auto biased = (bits >> 63) != 0 ? unit - Extended::kMinUnitExponent + 1 : 0;
    return Extended::FromFields(negative, static_cast<std::uint16_t>(biased), bits);
}

} // namespace dosivane::test
