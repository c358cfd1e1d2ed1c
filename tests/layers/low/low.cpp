// Gives the constant 1 and depends on no input or state.
int LowValue() { return 1; }
