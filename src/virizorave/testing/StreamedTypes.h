// Every built-in type that crosses a value stream, by script name. The value-stream fuzz target picks
// its type with an input's first byte as an index into this list, so its seeds (written from the
// golden-byte table of ValueStreamGolden_test.cpp) start with that index: append, never reorder.
// Tuples and containers do not stream.
#pragma once

namespace zt::test {

inline constexpr const char* kStreamedTypes[] = {
    "int",      "int64", "float",  "String",  "bool",         "Color",        "Date",   "DateTime",
    "Vec2D",    "Vec3D", "Frustum", "DateDuration", "TimeDuration", "Random", "FormatString", "Type",
    "Null",     "Enum",
};

}  // namespace zt::test
