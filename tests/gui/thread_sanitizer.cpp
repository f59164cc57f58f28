// What ThreadSanitizer leaves unwatched in the front end's tests of the TSAN build, with its default
// options. Qt and the GLib its event loop runs on come built without it: the atomics by which Qt's
// own pooled threads hand memory to each other are unseen, so the allocator's and memmove's calls
// from those libraries looked like races (186 reports in the first five front-end tests, each
// between two of Qt's threads, and then GLib's). Only the calls made from those libraries
// themselves are left unwatched; every access the program's own code makes, on any thread, still is.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVA_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(ORVA_THREAD_SANITIZER)
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libglib-2.0.so.0\n";
}
#endif
