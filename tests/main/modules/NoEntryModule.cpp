// A shared module that loads but is not the desktop backend: it has none of its entry points.
extern "C" int snowlark_unrelated_module() { return 0; }
