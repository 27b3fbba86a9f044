// The version marker that CFileVersionInfo finds in our executables. The library asks the
// linker to keep this symbol in every program that links it.
extern "C" {
[[gnu::used]] extern const char qv_version_marker[] = "QVVERSION=" QV_VERSION_TEXT;
}
