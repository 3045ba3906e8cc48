// A program that cannot start: Windows ends it with STATUS_DLL_NOT_FOUND
// because the library it imports is not to be found.
extern "C" __declspec(dllimport) int VelmoraAbsentFunction();

int main() { return VelmoraAbsentFunction(); }
