// The GL driver keeps a little memory from its once-per-load setup, and SDL unloads and
// reloads the driver with every window; the leak checker is told those are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}
