/*
 * Keeps a directory of files in memory and answers POSIX-like file calls from it.
 * UseMemoryDirectory installs the table of calls; a name then leads through the list of entries to
 * a node, and a descriptor leads through its slot to a node, with a position of its own. Entries
 * and slots share ownership of the nodes, so an unlinked or replaced file lives on until its last
 * descriptor is closed. The Memory functions reach the files by name, without descriptors. The
 * state is global and has no locking.
 */
#include "platform/common/memory_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "shared/file_calls.h"

namespace {

struct Node {
  std::vector<uint8_t> bytes;
  // Lent contents (the fuzzer's input, for the one input): read in place,
  // copied into bytes before anything changes them.
  const uint8_t* lent = nullptr;
  size_t lentSize = 0;
  mode_t mode = 0644;
  time_t modified = 0;
  ino_t inode = 0;
};

struct OpenFile {
  std::shared_ptr<Node> node;  // null for the directory itself
  size_t position = 0;
  int accessMode = O_RDONLY;
};

struct Entry {
  std::string name;
  std::shared_ptr<Node> node;
};
// A handful of names: looked through in order.
std::vector<Entry> files;
// Descriptor kFirstFd + i is slot i: far above the process's own.
constexpr int kFirstFd = 1000;
constexpr int kSlots = 64;
OpenFile slots[kSlots];
bool slotUsed[kSlots];
ino_t nextInode = 1;
mode_t umaskBits = 022;
uid_t user = 0;
gid_t group = 0;

int Fail(int error) {
  errno = error;
  return -1;
}

std::shared_ptr<Node> Find(const char* name) {
  for (const Entry& entry : files) {
    if (std::strcmp(entry.name.c_str(), name) == 0) return entry.node;
  }
  return nullptr;
}

// Points an existing name at the new node instead of adding a second entry, which keeps the names
// in the list unique.
void Put(const char* name, const std::shared_ptr<Node>& node) {
  for (Entry& entry : files) {
    if (std::strcmp(entry.name.c_str(), name) == 0) {
      entry.node = node;
      return;
    }
  }
  files.push_back(Entry{name, node});
}

bool Erase(const char* name) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::strcmp(files[i].name.c_str(), name) != 0) continue;
    files.erase(files.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

// Null for numbers outside 1000 to 1063 and for closed slots alike; the calls turn that into
// EBADF.
OpenFile* Descriptor(int fd) {
  const int slot = fd - kFirstFd;
  return slot >= 0 && slot < kSlots && slotUsed[slot] ? &slots[slot] : nullptr;
}

// Takes the lowest free slot, so a number just closed may come back at once. With all 64 in use it
// fails with EMFILE.
int NewDescriptor(const OpenFile& file) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot]) continue;
    slotUsed[slot] = true;
    slots[slot] = file;
    return kFirstFd + slot;
  }
  return Fail(EMFILE);
}

size_t SizeOf(const Node& node) {
  return node.lent != nullptr ? node.lentSize : node.bytes.size();
}

const uint8_t* DataOf(const Node& node) {
  return node.lent != nullptr ? node.lent : node.bytes.data();
}

// Has to run before bytes is changed in part: while lent is set, SizeOf and DataOf ignore bytes
// altogether.
void Own(Node& node) {
  if (node.lent == nullptr) return;
  node.bytes.assign(node.lent, node.lent + node.lentSize);
  node.lent = nullptr;
}

// Only the owner's write bit counts, since Describe reports every node as owned by user; user 0
// may write whatever the mode.
bool UserMayWrite(const Node& node) { return user == 0 || (node.mode & S_IWUSR) != 0; }

// A null node stands for the directory itself, whose inode number stays 0; files are numbered from
// 1.
void Describe(const Node* node, struct stat* status) {
  std::memset(status, 0, sizeof *status);
  status->st_uid = user;
  status->st_gid = group;
  status->st_nlink = 1;
  if (node == nullptr) {
    status->st_mode = S_IFDIR | 0755;
    return;
  }
  status->st_mode = S_IFREG | node->mode;
  status->st_size = static_cast<off_t>(SizeOf(*node));
  status->st_ino = node->inode;
  status->st_mtime = node->modified;
}

std::shared_ptr<Node> NewNode(mode_t mode) {
  auto node = std::make_shared<Node>();
  node->mode = mode & 07777;
  node->modified = std::time(nullptr);
  node->inode = nextInode++;
  return node;
}

int Stat(const char* name, struct stat* status) {
  if (std::strcmp(name, ".") == 0) {
    Describe(nullptr, status);
    return 0;
  }
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) return Fail(ENOENT);
  Describe(node.get(), status);
  return 0;
}

int Open(const char* name, int flags, mode_t mode) {
  const int accessMode = flags & O_ACCMODE;
  if ((flags & O_DIRECTORY) != 0) {
    if (std::strcmp(name, ".") != 0) return Fail(Find(name) != nullptr ? ENOTDIR : ENOENT);
    return NewDescriptor(OpenFile{nullptr, 0, O_RDONLY});
  }
  if (std::strchr(name, '/') != nullptr || name[0] == '\0') return Fail(ENOENT);
  std::shared_ptr<Node> node = Find(name);
  if (node != nullptr) {
    if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) return Fail(EEXIST);
    if (accessMode != O_RDONLY && !UserMayWrite(*node)) return Fail(EACCES);
    // Truncating needs write access. Clearing lent empties a lent file without touching the
    // lender's bytes.
    if ((flags & O_TRUNC) != 0 && accessMode != O_RDONLY) {
      node->lent = nullptr;
      node->bytes.clear();
    }
  } else {
    if ((flags & O_CREAT) == 0) return Fail(ENOENT);
    // A new file is not checked with UserMayWrite, so one created with a read-only mode can still
    // be filled through this first descriptor.
    node = NewNode(mode & ~umaskBits);
    Put(name, node);
  }
  return NewDescriptor(OpenFile{node, 0, accessMode});
}

int Fstat(int fd, struct stat* status) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(EBADF);
  Describe(file->node.get(), status);
  return 0;
}

ssize_t Read(int fd, void* buffer, size_t count) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr || file->accessMode == O_WRONLY) return Fail(EBADF);
  if (file->node == nullptr) return Fail(EISDIR);
  const size_t size = SizeOf(*file->node);
  // Tested before the subtraction: Seek can leave the position past the end, and the unsigned
  // difference would then wrap to a huge count.
  if (file->position >= size) return 0;
  size_t take = size - file->position;
  if (take > count) take = count;
  std::memcpy(buffer, DataOf(*file->node) + file->position, take);
  file->position += take;
  return static_cast<ssize_t>(take);
}

ssize_t Write(int fd, const void* buffer, size_t count) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr || file->accessMode == O_RDONLY || file->node == nullptr) return Fail(EBADF);
  Own(*file->node);
  std::vector<uint8_t>& bytes = file->node->bytes;
  // Grows the file only where the write passes its end, and resize zeroes any gap: with 10 bytes,
  // position 20 and count 4, the size becomes 24 and bytes 10 to 19 read as 0.
  if (bytes.size() < file->position + count) bytes.resize(file->position + count);
  std::memcpy(bytes.data() + file->position, buffer, count);
  file->position += count;
  file->node->modified = std::time(nullptr);
  return static_cast<ssize_t>(count);
}

off_t Seek(int fd, off_t offset, int whence) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(EBADF);
  if (file->node == nullptr) return Fail(EISDIR);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(file->position);
  if (whence == SEEK_END) base = static_cast<off_t>(SizeOf(*file->node));
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return Fail(EINVAL);
  // Only a position before the start is refused, and the old one is then kept; past the end is
  // allowed, and the file grows only at the next write.
  if (base + offset < 0) return Fail(EINVAL);
  file->position = static_cast<size_t>(base + offset);
  return base + offset;
}

int Close(int fd) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr) return Fail(EBADF);
  // Gives up this slot's share of the node, which frees the contents if no name or other
  // descriptor holds them.
  file->node = nullptr;
  slotUsed[fd - kFirstFd] = false;
  return 0;
}

int Sync(int fd) { return Descriptor(fd) != nullptr ? 0 : Fail(EBADF); }

int ChangeMode(int fd, mode_t mode) {
  OpenFile* file = Descriptor(fd);
  if (file == nullptr || file->node == nullptr) return Fail(EBADF);
  // Descriptors already open keep their access, because the mode is consulted in Open and Access,
  // not in Read or Write.
  file->node->mode = mode & 07777;
  return 0;
}

int Rename(const char* from, const char* to) {
  std::shared_ptr<Node> node = Find(from);
  if (node == nullptr) return Fail(ENOENT);
  if (std::strchr(to, '/') != nullptr || to[0] == '\0') return Fail(ENOENT);
  // Erasing before putting lets a file be renamed to its own name: the other way round, its only
  // entry would be removed. The local node pointer keeps the contents alive in between.
  Erase(from);
  Put(to, node);
  return 0;
}

int Unlink(const char* name) { return Erase(name) ? 0 : Fail(ENOENT); }

int Link(const char* from, const char* to) {
  std::shared_ptr<Node> node = Find(from);
  if (node == nullptr) return Fail(ENOENT);
  if (Find(to) != nullptr) return Fail(EEXIST);
  // Both names now share one node, so a write or mode change through either shows under the other.
  Put(to, node);
  return 0;
}

int RenameNoReplace(const char* from, const char* to) {
  if (Find(to) != nullptr) return Fail(EEXIST);
  return Rename(from, to);
}

// One process: every lock is granted.
int Lock(int fd, int) { return Descriptor(fd) == nullptr ? Fail(EBADF) : 0; }

// Only write permission is examined; for other modes it is enough that the name exists.
int Access(const char* name, int mode) {
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) return Fail(ENOENT);
  if ((mode & W_OK) != 0 && !UserMayWrite(*node)) return Fail(EACCES);
  return 0;
}

struct Listing {
  std::vector<std::string> names;
  size_t next = 0;
};

// Copies the names, so files added or removed during the listing neither disturb it nor show up in
// it. CloseDirectory must release it.
void* OpenDirectory() {
  auto* listing = new Listing{};
  listing->names = {".", ".."};
  for (const Entry& entry : files) listing->names.push_back(entry.name);
  return listing;
}

// The returned text belongs to the listing and is valid until CloseDirectory.
const char* NextName(void* directory) {
  auto* listing = static_cast<Listing*>(directory);
  if (listing->next == listing->names.size()) return nullptr;
  return listing->names[listing->next++].c_str();
}

void CloseDirectory(void* directory) { delete static_cast<Listing*>(directory); }

// Filled by position, so the order here must follow the members of FileCalls.
constexpr FileCalls kMemory = {
    Stat,  Stat, Open,   Fstat,  Read,   Write,         Seek,     Close,
    Sync,  ChangeMode, Rename, Unlink, Link, RenameNoReplace, Lock, Access, OpenDirectory,
    NextName, CloseDirectory,
};

}  // namespace

void UseMemoryDirectory() {
  user = geteuid();
  group = getegid();
  // The mask can only be read by setting it, so a temporary value goes in and the process's own is
  // put back at once.
  umaskBits = umask(022);
  umask(umaskBits);
  UseFileCalls(&kMemory);
}

// Changes an existing node in place, so open descriptors see the new contents at their old
// positions. The mode is not checked.
void MemoryWriteFile(const char* name, const uint8_t* data, size_t size) {
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) {
    node = NewNode(0644);
    Put(name, node);
  }
  node->lent = nullptr;
  node->bytes.assign(data, data + size);
}

// Stores only the pointer: data must stay valid until the contents are copied by a write,
// replaced, or released with the node.
void MemoryLendFile(const char* name, const uint8_t* data, size_t size) {
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) {
    node = NewNode(0644);
    Put(name, node);
  }
  node->bytes.clear();
  node->lent = data;
  node->lentSize = size;
}

// Returns the full size even when less was copied, so a result above capacity means a cut: 100
// bytes into a buffer of 64 copies 64 and returns 100.
long MemoryReadFile(const char* name, uint8_t* buffer, size_t capacity) {
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) return -1;
  const size_t size = SizeOf(*node);
  const size_t keep = size < capacity ? size : capacity;
  std::memcpy(buffer, DataOf(*node), keep);
  return static_cast<long>(size);
}

// Drops the names only; open descriptors keep their slots and nodes.
void MemoryClear() { files.clear(); }

bool MemoryDotFileLeft() {
  for (const Entry& entry : files) {
    if (entry.name[0] == '.') return true;
  }
  return false;
}
