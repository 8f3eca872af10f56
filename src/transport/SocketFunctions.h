// Socket helpers shared by the TCP transport, discovery and the exported socket
// functions (declared in LabelPrinterSDK.h). None of them logs or throws.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "LabelPrinterSDK.h"

namespace ORLN {
namespace net {

// UDP port on which printers answer the discovery probe.
constexpr uint16_t kDiscoveryPort = 3000;

enum class AddressKind { IPv4, IPv6, Unknown };

// IPv4 when the text holds '.', else IPv6 when it holds ':', else Unknown.
AddressKind address_kind(const char* text);

// socket(family, type, 0), moved above the standard streams: in a process
// started with stdin, stdout or stderr closed a socket would otherwise take
// descriptor 0, 1 or 2, where 0 reads as "no socket" and the others receive
// whatever the application prints. -1 with errno set on failure.
int open_socket(int family, int type);

enum class AddressResult { Ok, NoFamily, Unparsable };

// Builds the socket address of a numeric IPv4 or IPv6 text and `port` (flow
// information and scope 0). IPv4 texts take every form inet_aton accepts.
AddressResult build_address(const char* text, uint16_t port, sockaddr_storage* address,
                            socklen_t* length);

// IPv4 limited broadcast, or the IPv6 link-local all-nodes group, at `port`.
void build_broadcast_address(AddressKind kind, uint16_t port, sockaddr_storage* address,
                             socklen_t* length);

// SO_RCVTIMEO or SO_SNDTIMEO of ms milliseconds; returns setsockopt's result.
int set_socket_timeout(int fd, int option, unsigned int ms);

// poll() for `events` on fd for at most timeout_ms, resumed after a signal with
// the time that is left. Returns poll's result (0 on time-out, -1 on error).
int wait_for(int fd, short events, int timeout_ms);

// send() that never raises SIGPIPE when the peer has closed the connection;
// with `no_wait` it never blocks (EAGAIN when the socket's buffer is full).
ssize_t send_no_signal(int fd, const void* data, size_t length, bool no_wait = false);

// The same for a gathered send of `count` iovecs (sendmsg).
ssize_t send_parts_no_signal(int fd, const struct iovec* parts, size_t count, bool no_wait);

// TCP_NODELAY on a stream socket: small writes go out at once. False with errno
// set when the option could not be set.
bool set_no_delay(int fd);

// Discovery probes ("BG" from EnumPrinterIP, "B[]G" from discoverDevice) are
// ignored when they arrive as replies.
bool is_discovery_probe(const std::string& text);

// The address a printer's reply names: the text between the first `key`
// ("IP:" or "IPV6:") and the first ";" after it. False when the key or the ";"
// is missing, or the address is empty.
bool reply_address(const std::string& reply, const char* key, std::string* address);

// A datagram of `length` bytes as text: up to its first NUL byte.
std::string datagram_text(const char* data, size_t length);

}  // namespace net
}  // namespace ORLN
