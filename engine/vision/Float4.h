// Four floats in one vector register, for the tracker's inner loops over patches: the
// compilers' own vector types (GCC's and clang's vector extensions), so that the same code is
// SSE natively and SIMD128 in the browser, where the compiler would not reorder the loops' sums
// into vector code by itself.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine::vision {

using Float4 = float __attribute__((vector_size(16)));

// Four floats from memory, any alignment.
inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

// Four bytes from memory as floats.
inline Float4 LoadBytes4(const std::uint8_t* p) {
    using Byte4 = std::uint8_t __attribute__((vector_size(4)));
    Byte4 b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, Float4);
}

inline Float4 Splat4(float x) { return Float4{x, x, x, x}; }

inline float Sum4(Float4 v) { return (v[0] + v[1]) + (v[2] + v[3]); }

inline Float4 Abs4(Float4 v) {
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    Int4 bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7fffffff;  // the sign bits
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace engine::vision
