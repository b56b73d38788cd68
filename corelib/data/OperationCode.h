#pragma once
// The operation codes shared by both script languages, the history
// operators and the table-computation nodes.  The code space is per node
// class: unary codes 1 and 2 are NOT and minus, binary 1 and 2 are plus
// and minus.

enum OperationCode : int {
  // Binary operators.
  opAdd = 1, opSub = 2, opMul = 3, opDiv = 4,
  opMin = 5, opMax = 6,
  opLess = 7, opLessEq = 8, opEqual = 9, opNotEqual = 10, opGreaterEq = 11, opGreater = 12,
  opAnd = 13, opOr = 14,
  opRateD = 15, opRate = 50, opCumRate = 51,
  // Unary operators.
  opNot = 1, opNeg = 2,
  opLog = 3, opExp = 4, opSqrt = 5, opSin = 6, opCos = 7, opTan = 8, opAtn = 9, opAbs = 10,
  opNonDecr = 30, opCum = 31, opDiff = 32,
  // One value per history (aggregates of a group in table computations).
  opAvg = 21, opNonNull = 22, opStdDev = 23, opMinimum = 24, opMaximum = 25,
  opSkewness = 26, opKurtosis = 27, opCount = 28,
  opConstant = 120, opFirst = 121, opLast = 122,
  // Kernel smoothing.
  opSmoothAve = 201, opSmoothLWAve = 202, opSmoothQWAve = 203,
  opSmoothLin = 204, opSmoothLWLin = 205, opSmoothQWLin = 206,
  // The date column copied as text (stored as the byte 254).
  opDate = 254,
};

// The comparison operators as written, in the order a lexer tries them, so
// that no operator is taken for the prefix of a longer one.
inline constexpr struct {
  const char* text;
  int code;
} kComparisonOperators[] = {
    {"<=", opLessEq}, {"==", opEqual}, {"=", opEqual},       {"!=", opNotEqual},
    {"<>", opNotEqual}, {">=", opGreaterEq}, {">", opGreater}, {"<", opLess},
};
