// A stand-in for another program holding the host's address in end-to-end tests (Linux): it
// listens on 127.0.0.1:PORT, writes "listening" to standard output once it does, and answers
// every connection with a page of its own until it is ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<unsigned short>(std::atoi(argv[1])));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // As many servers do: closed connections of an earlier program on the port (TIME_WAIT) do not
  // keep it from listening there; a program still listening does.
  const int on = 1;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    std::perror("hold_port");
    return 1;
  }
  std::puts("listening");
  std::fflush(stdout);
  static const char page[] =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\nConnection: close\r\n\r\nforeign page\n";
  for (;;) {
    const int c = accept(fd, nullptr, nullptr);
    if (c < 0) continue;
    char buf[4096];
    [[maybe_unused]] const ssize_t got = read(c, buf, sizeof buf);
    [[maybe_unused]] const ssize_t sent = write(c, page, std::strlen(page));
    close(c);
  }
}
