// Small shared types of the core: the one-character truth value.
#pragma once

namespace vdo {

// The system's logical value: '1' true, '0' false. Stored in fields, flags,
// parameters and results as one character.
using T_Logic = char;

constexpr T_Logic kLogicTrue = '1';
constexpr T_Logic kLogicFalse = '0';

}  // namespace vdo
