#pragma once

// std::bit_cast for every standard library we build with: emscripten 3.1.6's
// libc++ lacks it, while GCC, clang and MSVC all provide the builtin behind it.

namespace quelmar {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "BitCast between types of different sizes");
    return __builtin_bit_cast(To, from);
}

}  // namespace quelmar
