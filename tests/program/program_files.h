// Folders and files the whole-program tests set up and clear around a run.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

namespace program_files {

inline void make_folders(const std::wstring& path) {
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
}

// Removes a folder with everything in it, hidden and read-only files too.
inline void remove_tree(const std::wstring& path) {
  for (const kit::Entry& e : kit::list(path + L"\\*")) {
    const std::wstring child = path + L"\\" + e.name;
    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (e.folder)
      remove_tree(child);
    else
      DeleteFileW(child.c_str());
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(path.c_str());
}

inline void copy_file(const std::wstring& from, const std::wstring& to) {
  make_folders(kit::folder_part(to));
  ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << kit::narrow(to);
}

}  // namespace program_files
