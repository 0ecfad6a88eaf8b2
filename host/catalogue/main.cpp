// velnari-catalogue: the catalogue server as a program, for trying a host or
// an app against a store by hand. Prints its root URL on standard output and
// each request on standard error; runs until SIGINT or SIGTERM.
#include <csignal>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include "catalogue_server.h"
#include "catalogue_texts.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
  CLI::App app{"Serves a store of items on 127.0.0.1, with fault prefixes for tests"};
  catalogue::ServerOptions options;
  std::string port_file;
  app.add_option("--store", options.store, "the folder served under /items/")->required()->check(CLI::ExistingDirectory);
  app.add_option("--manifest", options.manifest, "the asset root's manifest; without it the store's")
      ->check(CLI::ExistingFile);
  app.add_option("--port", options.port, "the port; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--port-file", port_file, "a file to write the chosen port to");
  // What an old install hears.
  app.add_option("--is-change", options.is_change, "the version check's \"is_change\" (default \"0\")");
  app.add_option("--old2new", options.old2new, "a JSON object of \"top#bottom#shoes\" to suit names for the migration")
      ->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  options.on_answered = [](const catalogue::RequestRecord& record) {
    std::cerr << catalogue::DescribeRequest(record) + "\n" << std::flush;
  };
  try {
    catalogue::CatalogueServer server(options);
    if (!port_file.empty()) {
      std::ofstream out(port_file);
      out << server.port() << '\n';
      if (!out.flush()) throw std::runtime_error(fmt::format(catalogue::CatalogueTexts::kCannotWritePort, port_file));
    }
    std::cout << server.root() << std::endl;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    sigset_t none;
    sigemptyset(&none);
    while (!g_stop) sigsuspend(&none);
  } catch (const std::exception& e) {
    std::cerr << fmt::format(catalogue::CatalogueTexts::kProgramFailed, e.what()) << '\n';
    return 1;
  }
  return 0;
}
