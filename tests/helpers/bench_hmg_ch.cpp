// Benchmark of the HMG.CH version reader: HMG_GETCOMPILEVERSIONRAW over the
// real file system, on a header set as an HMG copy might ship it and on
// hostile headers of about a megabyte each. Run by tools/bench-discovery.sh in
// a scratch prefix with a D: drive of its own; it writes the folders it
// measures (each with IDE, INCLUDE and ChangeLog.txt, as the table asks).
//
//   bench_hmg_ch.exe [DRIVE]   prints one line per header to bench_hmg_ch.txt
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_timing.h"
#include "discovery/installation.h"
#include "discovery/machine_win32.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

namespace {

using Files = std::vector<std::pair<std::wstring, std::string>>;  // names in INCLUDE

constexpr std::size_t kMiB = 1 << 20;

std::string repeated(const std::string& unit, std::size_t times) {
  std::string s;
  s.reserve(unit.size() * times);
  while (times-- > 0) s += unit;
  return s;
}

// Whole units up to about a megabyte after the head, then the tail.
std::string megabyte(const std::string& head, const std::string& unit, const std::string& tail) {
  return head + repeated(unit, (kMiB - 256 - head.size() - tail.size()) / unit.size()) + tail;
}

// Constants, commands spread over continued lines, conditionals on the
// compiler, a Harbour header that is not in INCLUDE, and the version.
Files usual_headers() {
  std::string ch = "/* Stand-in HMG kit header */\r\n#ifndef _HMG_CH_\r\n#define _HMG_CH_\r\n";
  ch += "#ifdef __XHARBOUR__\r\n  #define HMG_COMPILER 2\r\n#else\r\n  #define HMG_COMPILER 1\r\n#endif\r\n";
  ch += "#include \"hbclass.ch\"\r\n#include \"i_ver.ch\"\r\n";
  for (int k = 0; k < 4; ++k) ch += "#include \"i_part" + std::to_string(k) + ".ch\"\r\n";
  for (int k = 0; k < 600; ++k) {
    const std::string n = std::to_string(k);
    ch += "#xcommand DEFINE CONTROL" + n + " <name> [ OF <parent> ] [ AT <row>, <col> ] ;\r\n" +
          "      [ WIDTH <w> ] [ HEIGHT <h> ] [ VALUE <v> ] [ <bold: BOLD> ] ;\r\n" + "   => _DefineControl" + n +
          " ( <\"name\">, <\"parent\">, <col>, <row>, <w>, <h>, <v>, <.bold.> )\r\n";
  }
  ch += "#endif\r\n";
  Files files{{L"HMG.CH", ch}};
  files.push_back({L"i_ver.ch",
                   "// The release\r\n#define HMG_MAJOR 3\r\n#define HMG_MINOR 4\r\n#define HMG_BUILD 4\r\n"
                   "#if defined( __HARBOUR__ ) .OR. HMG_COMPILER == 1\r\n"
                   "  #define _HMG_VERSION_NUMBER_ 344\r\n#else\r\n  #define _HMG_VERSION_NUMBER_ 0\r\n#endif\r\n"});
  for (int k = 0; k < 4; ++k) {
    std::string part = "/* Constants, part " + std::to_string(k) + " */\r\n";
    for (int j = 0; j < 1500; ++j) {
      const std::string n = std::to_string(k * 1500 + j);
      part += "#define HMG_CONST_" + n + " " + n + "   // message " + n + "\r\n";
      if (j % 100 == 0) part += "#if HMG_MAJOR >= 3 && ! defined( HMG_LEGACY_" + n + " )\r\n#endif\r\n";
    }
    files.push_back({L"i_part" + std::to_wstring(k) + L".ch", part});
  }
  return files;
}

struct Shape {
  const char* name;
  Files files;
};

std::vector<Shape> shapes() {
  const std::string version = "#define _HMG_VERSION_NUMBER_ 344\n";
  const std::string long_name = "#define A " + repeated("x ", 30000) + "\n";
  const std::string comparisons = megabyte("#define a 1\n#if a", "<a", "\n#endif\n" + version);
  Files eight{{L"HMG.CH", ""}};
  for (int k = 0; k < 8; ++k) {
    eight[0].second += "#include \"c" + std::to_string(k) + ".ch\"\n";
    eight.push_back({L"c" + std::to_wstring(k) + L".ch", comparisons});
  }
  eight[0].second += version;
  return {
      {"usual header set", usual_headers()},
      {"long name, long condition",
       {{L"HMG.CH", megabyte(long_name + "#if A", "||A", "||1\n" + version + "#endif\n")}}},
      {"run of &&", {{L"HMG.CH", megabyte("#if 1", "&&", "\n#else\n" + version + "#endif\n")}}},
      {"run of comparisons", {{L"HMG.CH", comparisons}}},
      {"run of continued lines", {{L"HMG.CH", megabyte("#define _HMG_VERSION_NUMBER_ 344;\n", ";\n", "")}}},
      {"long name expanded anew", {{L"HMG.CH", megabyte(long_name, "#define B\n#if A\n#endif\n", version)}}},
      {"8 includes of comparisons", eight},
  };
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR args, int) {
  const std::wstring drive = args && *args ? std::wstring(args, 2) : L"D:";
  std::string out = "header | KiB | version | ms | ms per MiB\n";
  int n = 0;
  for (const auto& shape : shapes()) {
    const std::wstring folder = drive + L"\\HMG_bench" + std::to_wstring(n++);
    for (const wchar_t* sub : {L"", L"\\IDE", L"\\INCLUDE"}) CreateDirectoryW((folder + sub).c_str(), nullptr);
    kit::write_file(folder + L"\\ChangeLog.txt", "log");
    std::size_t bytes = 0;
    for (const auto& [name, text] : shape.files) {
      kit::write_file(folder + L"\\INCLUDE\\" + name, text);
      bytes += text.size();
    }
    std::wstring version;
    const double ms =
        bench::best_ms([&] { version = ostrivel::HMG_GETCOMPILEVERSIONRAW(ostrivel::windows_machine(), folder); });
    char line[200];
    std::snprintf(line, sizeof line, "%s | %zu | %s | %.1f | %.1f\n", shape.name, bytes >> 10,
                  version.empty() ? "(none)" : kit::narrow(version).c_str(), ms, ms * kMiB / bytes);
    out += line;
  }
  kit::write_file(kit::module_path() + L".txt", out);
  return 0;
}
