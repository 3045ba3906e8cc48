// A library that is built but never placed beside the program that needs it.
extern "C" __declspec(dllexport) int VelmoraAbsentFunction() { return 1; }
