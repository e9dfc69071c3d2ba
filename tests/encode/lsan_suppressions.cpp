// Leak-checker suppressions for the test binary (read only in sanitizer
// builds). libx265 3.5 loses 1,168 bytes allocated inside
// x265_encoder_open for every HEVC encoder, however it is closed. The library
// is built without frame pointers, so only its module name can be matched.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
