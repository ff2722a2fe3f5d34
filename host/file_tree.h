// A read-only tree of files held in memory: folders are implied by the files' paths.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velorin {

struct TreeEntry {
  std::string name;  // one path element
  bool isDir;
};

struct TreeNode {
  bool isDir = false;
  std::string_view data;           // file contents (files only)
  std::vector<TreeEntry> children;  // folders only, in byte order of the names
};

class FileTree {
 public:
  // Files by path under the root ("index.html", "icons/a.png"); the bytes are not copied.
  explicit FileTree(const std::vector<std::pair<std::string, std::string_view>>& files);

  // Looks up a cleaned, rooted path ("/", "/icons", "/icons/a.png"); names match exactly.
  const TreeNode* find(std::string_view cleanPath) const;

  // Calls `visit(path, node)` for every file, in byte order of the rooted paths.
  void forEachFile(const std::function<void(std::string_view path, const TreeNode& file)>& visit) const;

 private:
  std::map<std::string, TreeNode, std::less<>> nodes_;
};

// The site compiled into the executable.
const FileTree& siteTree();

}  // namespace velorin
