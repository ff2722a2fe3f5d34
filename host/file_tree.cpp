// The in-memory file tree: folders from the files' paths, lookup by cleaned path, the embedded site.
#include "file_tree.h"

#include "embedded_site.h"

#include <algorithm>

namespace velorin {

FileTree::FileTree(const std::vector<std::pair<std::string, std::string_view>>& files) {
  nodes_["/"].isDir = true;
  for (const auto& [path, data] : files) {
    std::string parent = "/";
    std::size_t start = 0;
    while (true) {
      const auto slash = path.find('/', start);
      const bool last = slash == std::string::npos;
      const std::string name = path.substr(start, last ? std::string::npos : slash - start);
      const std::string full = (parent == "/" ? "/" : parent + "/") + name;
      auto [it, added] = nodes_.try_emplace(full);
      if (added) nodes_[parent].children.push_back({name, !last});
      if (last) {
        it->second.data = data;
        break;
      }
      it->second.isDir = true;
      parent = full;
      start = slash + 1;
    }
  }
  for (auto& [path, node] : nodes_)
    std::sort(node.children.begin(), node.children.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
}

const TreeNode* FileTree::find(std::string_view cleanPath) const {
  auto it = nodes_.find(cleanPath);
  return it == nodes_.end() ? nullptr : &it->second;
}

void FileTree::forEachFile(const std::function<void(std::string_view path, const TreeNode& file)>& visit) const {
  for (const auto& [path, node] : nodes_)
    if (!node.isDir) visit(path, node);
}

const FileTree& siteTree() {
  static const FileTree tree = [] {
    std::vector<std::pair<std::string, std::string_view>> files;
    for (const auto& f : embeddedSite())
      files.emplace_back(f.path, std::string_view(reinterpret_cast<const char*>(f.data), f.size));
    return FileTree(files);
  }();
  return tree;
}

}  // namespace velorin
