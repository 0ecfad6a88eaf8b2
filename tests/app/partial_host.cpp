// A host library that lacks most host functions: it has the folder query
// and the assets report only, and prints each call to standard output.

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) char* _getCurrentFeatureSaveBundleFolder() { return strdup("/nonexistent"); }

__attribute__((visibility("default"))) void _loadSceneAssetsComplete(const char* name) {
  std::printf("partial host: _loadSceneAssetsComplete(%s)\n", name);
  std::fflush(stdout);
}

}
