// TCP transport to a network printer (port type 4), reached by an IPv4 or IPv6
// literal at the port of its PortInfoNet record (9100 from the port-info
// parser). The same class finds printers on the local network by a UDP probe
// (discoverDevice, in DiscoveryNet.cpp).
#pragma once

#include <sys/socket.h>

#include <string>

#include "transport/Connection.h"

namespace ORLN {

class ConnectionNet : public Connection {
  public:
    // Most bytes one read-until-quiet keeps: the size of the reply buffers the
    // command generator passes. Bytes of the same reply beyond it are received
    // and discarded (with a warning) so that they do not leak into the next
    // exchange.
    static constexpr int kReadUntilTimeoutCapacity = 10240;
    // Limit of connect(); the socket stays blocking afterwards.
    static constexpr int kConnectTimeoutMs = 5000;

    // Copies the record; the socket is opened by connect().
    explicit ConnectionNet(const PortInfoNet* info);
    // Closes a socket the owner left open.
    ~ConnectionNet() override;

    // UDP discovery on port 3000: `port_info` receives "addr@addr@..." (no
    // terminator written); *need_bytes is the expected printer count on entry
    // (0: none expected) and the text length on return. Returns the count found.
    int discoverDevice(char* port_info, unsigned int port_info_bytes,
                       unsigned int* need_bytes) override;
    // poll for readability within the wait, then one non-blocking recv.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override;

    // The socket descriptor; 0 while not connected.
    int getSocket() const { return handle_port; }

  protected:
    void open(PortInfo* portInfo) override;
    void close() override;
    // Sends the whole block within the write time-out (several sends when the
    // socket takes it in parts); a block not sent whole by then is code 3.
    void send(const unsigned char* data, int length, int* sent) override;
    // The pieces as one gathered send (the same time-out rule): the bytes of
    // one command leave in one segment where they fit.
    void sendPieces(const Piece* pieces, size_t count, int* sent) override;
    // One receive of at most `need` bytes under the socket's receive time-out.
    void readSome(unsigned char* buffer, int need, int* count) override;
    int describe(char* text, size_t size) const override;
    unsigned applyReadTimeout(unsigned ms) override;
    unsigned applyWriteTimeout(unsigned ms) override;

  private:
    // Sends the iovecs whole within the write time-out; *sent counts the bytes
    // sent, also when it throws 3. The iovecs are consumed.
    void sendAll(struct iovec* parts, size_t count, size_t total, int* sent);
    void setSocketTimeout(int option, unsigned int ms, const char* failed);

    PortInfoNet info_;
    int handle_port = 0;
};

// Connects `fd` to `address`, waiting at most timeout_ms for the handshake.
// Returns 0 or -1 (logged); the socket's blocking mode is restored on success.
// `reason`, when given, receives the system error of a failure (ETIMEDOUT when
// the handshake did not finish in time).
int connect_with_timeout(int fd, const sockaddr* address, socklen_t length, int timeout_ms,
                         int* reason = nullptr);

// The sentence for people of a connect to `address` ("127.0.0.9:9100") that
// failed with the system error `reason`, waiting at most timeout_ms.
std::string connectFailureSentence(const std::string& address, int reason, int timeout_ms);

// Opens a UDP socket bound to `local` (IPv4 or IPv6) and sends the discovery
// probe from it: limited broadcast for IPv4, the link-local all-nodes group for
// IPv6, port 3000. Returns the socket, or -1 (logged as a warning) with the
// step that failed and the system's reason in *why when why is not null.
int startCheckSocket(const sockaddr* local, std::string* why = nullptr);

// Numeric text of an IPv4 or IPv6 address; empty (with a warning) for another family.
std::string getAddressIPString(const sockaddr* address);

// Throws code 2 for a null buffer, a zero size or a null count.
void checkParamterDiscoverDevice(char* port_info, unsigned int port_info_bytes,
                                 unsigned int* need_bytes);

}  // namespace ORLN
