#include "file_attributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "posix_io.h"

namespace vornjson {
namespace posix {
namespace {

// The owner and group come first, since changing them may clear the
// set-user-ID and set-group-ID bits. Only a privileged user may give a file
// another owner, and only the owner a group it is not a member of.
std::string keepOwnerAndMode(const struct stat& original, int to) {
  struct stat created {};
  if (::fstat(to, &created) != 0) return "cannot examine the new file: " + systemMessage(errno);
  if ((created.st_uid != original.st_uid || created.st_gid != original.st_gid) &&
      ::fchown(to, original.st_uid, original.st_gid) != 0) {
    const int error = errno;
    return "cannot keep its owner and group (user " + std::to_string(original.st_uid) + ", group " +
           std::to_string(original.st_gid) + ") on the new file: " + systemMessage(error) +
           (error == EPERM ? " (only a privileged user can give a file to another user or group)" : "");
  }
  if (::fchmod(to, original.st_mode & 07777) != 0) {
    return "cannot keep its permissions on the new file: " + systemMessage(errno);
  }
  return std::string();
}

// The access control list travels as an attribute too; it is copied through
// libacl, which also keeps the permission bits in step with it.
bool isAclAttribute(const char* name) {
  return std::strcmp(name, "system.posix_acl_access") == 0 || std::strcmp(name, "system.posix_acl_default") == 0;
}

bool unsupported(int error) { return error == ENOTSUP || error == ENOSYS; }

// The names of the file's extended attributes, or false with `error` set.
bool attributeNames(int fd, std::vector<char>& names, int& error) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      error = errno;
      return false;
    }
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) {  // ERANGE: the list grew meanwhile; ask again
      error = errno;
      return false;
    }
  }
}

bool attributeValue(int fd, const char* name, std::vector<char>& value, int& error) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0) {
      error = errno;
      return false;
    }
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) {
      error = errno;
      return false;
    }
  }
}

std::string keepExtendedAttributes(int from, int to) {
  std::vector<char> names;
  int error = 0;
  if (!attributeNames(from, names, error)) {
    if (unsupported(error)) return std::string();  // a file system without them has none to lose
    return "cannot read its extended attributes: " + systemMessage(error);
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
    const char* name = &names[at];
    if (isAclAttribute(name)) continue;
    if (!attributeValue(from, name, value, error)) {
      return std::string("cannot read its extended attribute ") + name + ": " + systemMessage(error);
    }
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
      return std::string("cannot keep its extended attribute ") + name + " on the new file: " +
             systemMessage(errno);
    }
  }
  return std::string();
}

std::string keepAccessControlList(int from, int to) {
  // A file whose list says no more than its permission bits needs nothing.
  const int extended = ::acl_extended_fd(from);
  if (extended == 0 || (extended < 0 && unsupported(errno))) return std::string();
  if (extended < 0) return "cannot read its access control list (ACL): " + systemMessage(errno);
  const acl_t acl = ::acl_get_fd(from);
  if (acl == nullptr) return "cannot read its access control list (ACL): " + systemMessage(errno);
  const int result = ::acl_set_fd(to, acl);
  const int error = errno;
  ::acl_free(acl);
  if (result != 0) return "cannot keep its access control list (ACL) on the new file: " + systemMessage(error);
  return std::string();
}

}  // namespace

std::string keepFileAttributes(int from, const struct stat& original, int to) {
  std::string problem = keepOwnerAndMode(original, to);
  if (problem.empty()) problem = keepExtendedAttributes(from, to);
  if (problem.empty()) problem = keepAccessControlList(from, to);
  return problem;
}

}  // namespace posix
}  // namespace vornjson
