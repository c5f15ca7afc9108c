// The GL driver keeps a little memory from its once-per-load setup (the model view's GL
// test opens a window); the leak checker is told that is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}
