#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "duat/tests/phone_book_session.h"
#include "suite/host/io/loopback_socket.h"
#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"
#include "testing/e2e/end_to_end.h"

namespace duat {
namespace {

namespace fs = std::filesystem;
using suite::testing::waitUntil;

const fs::path kSshd = "/usr/sbin/sshd";
// Where the server of the system keeps its privilege separation; it must
// exist, belong to root and be closed to others when the server starts as
// root (Debian's service makes it at boot).
const fs::path kPrivilegeSeparation = "/run/sshd";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> run(const std::string& tool, const std::vector<std::string>& arguments) {
  const char* path = std::getenv("PATH");
  const std::optional<fs::path> program =
      suite::host::findOnPath(tool, path != nullptr ? path : "/usr/bin:/bin");
  if (!program) return tool + " is not installed";
  std::vector<std::string> all = {tool};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const suite::host::ProcessOutput ran =
      suite::host::runCapturingOutput(*program, all, {"PATH=/usr/sbin:/usr/bin:/bin"});
  if (ran.status != 0) return tool + " failed (" + std::to_string(ran.status) + "): " + ran.output;
  return std::nullopt;
}

// Debian's OpenSSH server on a port of 127.0.0.1, for this test alone: a
// host key and a user key made for it, the user's key authorized with a
// forced command that plays a small board (it tells its process id in
// board.pid, greets, and answers each line), and nothing else allowed.
// StrictModes is off because the keys live in a temporary directory under
// /tmp, which others may write; the server runs as the test's user, so it
// can log in only that user (root under CI). Stopped at destruction.
class SshServer {
 public:
  explicit SshServer(const fs::path& directory) : directory_(directory) {
    port_ = suite::host::refusingLoopbackPort();
    missing_ = start();
  }
  ~SshServer() {
    int pid = 0;
    std::ifstream(directory_ / "sshd.pid") >> pid;
    if (pid > 0) suite::host::terminateChild(pid);
  }
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  // Why the server does not run; nothing when it does.
  const std::optional<std::string>& missing() const { return missing_; }
  // The phone book's entry that reaches the board.
  std::string entry() const {
    return "exec:ssh -F /dev/null -t -p " + std::to_string(port_) + " -i '" + path("user_key") +
           "' -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=yes -o 'UserKnownHostsFile=" +
           path("known_hosts") + "' -o GlobalKnownHostsFile=/dev/null -o LogLevel=ERROR " +
           suite::host::userName() + "@127.0.0.1";
  }
  // The board's process, once it has told it.
  int boardPid() const {
    int pid = 0;
    std::ifstream(directory_ / "board.pid") >> pid;
    return pid;
  }

 private:
  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  std::optional<std::string> start();

  fs::path directory_;
  int port_ = 0;
  std::optional<std::string> missing_;
};

std::optional<std::string> SshServer::start() {
  if (!fs::is_regular_file(kSshd)) return "Debian's OpenSSH server (" + kSshd.string() + ") is not installed";
  fs::create_directories(directory_);
  for (const std::string key : {"host_key", "user_key"}) {
    if (auto failed = run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", key, "-f", path(key)}))
      return failed;
  }
  std::ofstream(path("board.sh")) << "#!/bin/sh\n"
                                  << "echo $$ >" << path("board.pid") << "\n"
                                  << "echo 'WELCOME TO THE TEST BOARD'\n"
                                  << "while read line; do echo \"BOARD GOT $line\"; done\n";
  fs::permissions(path("board.sh"), fs::perms::owner_all);
  std::ofstream(path("authorized_keys"))
      << "command=\"" << path("board.sh") << "\",no-port-forwarding,no-agent-forwarding,no-X11-forwarding "
      << fileText(path("user_key.pub"));
  std::ofstream(path("known_hosts")) << "[127.0.0.1]:" << port_ << " " << fileText(path("host_key.pub"));
  std::ofstream(path("sshd_config")) << "Port " << port_ << "\nListenAddress 127.0.0.1\n"
                                     << "HostKey " << path("host_key") << "\nPidFile " << path("sshd.pid")
                                     << "\nAuthorizedKeysFile " << path("authorized_keys") << "\n"
                                     << "StrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                                     << "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                                     << "PermitRootLogin prohibit-password\nAllowUsers "
                                     << suite::host::userName() << "\nLogLevel VERBOSE\n";
  std::error_code error;
  if (suite::host::userName() == "root" && !fs::is_directory(kPrivilegeSeparation)) {
    fs::create_directories(kPrivilegeSeparation, error);
    fs::permissions(kPrivilegeSeparation,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
  }
  // Without -D the server goes into the background once it listens, and
  // names its process in the pid file.
  const suite::host::ProcessOutput started = suite::host::runCapturingOutput(
      kSshd, {kSshd.string(), "-f", path("sshd_config"), "-E", path("sshd.log")}, {});
  if (started.status != 0 ||
      !waitUntil([&] { return fs::exists(path("sshd.pid")); }, std::chrono::seconds(10)))
    return "sshd did not start: " + fileText(path("sshd.log"));
  return std::nullopt;
}

class SshBoardTest : public PhoneBookSession {
 protected:
  void SetUp() override {
    PhoneBookSession::SetUp();
    if (!IsSkipped()) suite::testing::requireEndToEnd({}, {"ssh", "ssh-keygen"});
  }
};

TEST_F(SshBoardTest, ABoardOverSshReachesTheScreenAndTheCaptureAndTheHangUpEndsBothSides) {
  SshServer server(files.dir() / "ssh");
  ASSERT_NO_FATAL_FAILURE(suite::testing::requireEndToEndPiece(server.missing()));
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(startWith("555-0201 " + server.entry() + "\n", 1));
  ASSERT_TRUE(shows({"Enter"}, "WELCOME TO THE TEST BOARD"))
      << fileText(files.dir() / "ssh" / "sshd.log") << files.readFile("duat.tmp");
  tmux.typeText("hello board");
  ASSERT_TRUE(shows({"Enter"}, "BOARD GOT hello board"));
  const int board = server.boardPid();
  ASSERT_GT(board, 0);
  EXPECT_TRUE(suite::host::processRunning(board));
  const std::string capture = files.readFile("duat.tmp");
  for (const std::string text :
       {"CONNECT 1200\r\n", "WELCOME TO THE TEST BOARD\r\n", "BOARD GOT hello board\r\n"})
    EXPECT_NE(capture.find(text), std::string::npos) << text << " is not in\n" << capture;

  // The ssh client, avduat's only child, leads the program's group.
  const std::vector<int> client = suite::host::runningChildrenOf(tmux.pid());
  ASSERT_EQ(client.size(), 1U);

  ASSERT_TRUE(hangUp());
  EXPECT_TRUE(waitUntil([&] { return suite::host::runningProcessesOfGroup(client[0]).empty(); },
                        std::chrono::seconds(3)))
      << "the ssh client outlived the hang-up";
  EXPECT_TRUE(suite::host::zombieChildrenOf(tmux.pid()).empty());
  EXPECT_TRUE(waitUntil([&] { return !suite::host::processRunning(board); }, std::chrono::seconds(5)))
      << "the board outlived the hang-up";
  const std::string ended = files.readFile("duat.tmp");
  EXPECT_TRUE(ended.ends_with("\r\nOK\r\nATH0\r\r\nOK\r\n")) << ended;
  ASSERT_NO_FATAL_FAILURE(leave());
  EXPECT_EQ(files.readFile("stderr.txt"), "");
}

}  // namespace
}  // namespace duat
