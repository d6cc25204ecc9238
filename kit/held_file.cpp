#include "kit/held_file.h"

#include <algorithm>

namespace kit {

namespace {
bool write_all(HANDLE f, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!WriteFile(f, bytes.data() + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

bool holds_exactly(HANDLE f, const std::string& bytes) {
  BY_HANDLE_FILE_INFORMATION fi;
  if (!GetFileInformationByHandle(f, &fi) || (fi.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  if (fi.nFileSizeHigh != 0 || fi.nFileSizeLow != bytes.size()) return false;
  std::string got(bytes.size(), '\0');
  size_t done = 0;
  while (done < got.size()) {
    DWORD n = 0;
    if (!ReadFile(f, got.data() + done, static_cast<DWORD>(got.size() - done), &n, nullptr) || n == 0) return false;
    done += n;
  }
  return got == bytes;
}
}  // namespace

std::optional<HeldFile> HeldFile::write(const std::wstring& path, const std::string& bytes) {
  // A leftover (or a link planted in its place) goes first; CREATE_NEW on
  // the entry itself then makes sure that the file is our own, new one.
  DeleteFileW(path.c_str());
  {
    UniqueHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!f || !write_all(f.get(), bytes)) return std::nullopt;
  }
  // Reopened for reading only, sharing reading only: a reader may open it,
  // a writer or a rename may not. Whatever happened between the two opens
  // shows in the check of the contents.
  UniqueHandle held(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!held || !holds_exactly(held.get(), bytes)) return std::nullopt;
  return HeldFile(std::move(held));
}

}  // namespace kit
