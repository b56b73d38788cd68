#pragma once
// The numerical loops of the library are compiled for every x86-64
// processor, that is as SSE code (the likelihood pass also as AVX code,
// chosen at load time where the processor has it).  A processor with AVX
// keeps the upper halves of its vector registers apart; once 256-bit code
// outside the library has left them dirty without clearing them (a repaint
// of the window system has been seen to), every SSE instruction carries a
// false dependency on those halves and a likelihood pass runs several
// times slower.  So each numerical pass starts by clearing them:
// vzeroupper where the processor has AVX, nothing elsewhere.
//
// Compiling every loop as AVX code would also avoid the penalty, but not
// on every x86-64 processor; clearing the state costs one instruction per
// pass, is correct on every processor (vzeroupper changes nothing that
// compiled SSE code relies on, since no SSE value lives in an upper half
// and the call boundary ends every vector value anyway), and builds on
// other architectures, where it does nothing.

// Clears the upper halves of the vector registers when the processor has
// AVX; nothing otherwise.
void ClearUpperVectorState();
