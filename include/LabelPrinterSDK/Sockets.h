/** \file
 * The socket functions of libLabelPrinterSDK.so. Included by
 * LabelPrinterSDK.h, the header callers include.
 */
#ifndef LABEL_PRINTER_SDK_SOCKETS_H
#define LABEL_PRINTER_SDK_SOCKETS_H

#include "LabelPrinterSDK/CInterface.h"

/* ---- Socket functions ---- */
/* Plain socket helpers for callers that talk to a printer themselves. They
 * never log. Results: >= 0 success (a descriptor, a byte count or 0); -1 the
 * operation failed; -2 an argument is invalid; -3 a socket time-out could not
 * be set, or a connect wait timed out; -4 the address text is not a valid
 * address. Address texts holding '.' are IPv4, else those holding ':' are IPv6.
 * Time-outs are milliseconds; 0 means no time-out for the socket options. */
#ifdef __cplusplus
extern "C" {
#endif

/** 1 for an IPv4 text, 2 for IPv6, -4 for neither; -2 for null. */
LPSDK_API int JudgeIPType(const char* ip);
/** 0 for a canonical dotted quad ("10.0.0.1"; not "10.0.0.01", "10.1" or
 * "0x0a.0.0.1") and for every text without '.'; -4 for other dotted texts;
 * -2 for null. */
LPSDK_API int ip_is_invalid(const char* ip);
/** 0 when ip is not null, type is 1 (stream) or 2 (datagram) and broadcast is 0 or 1; else -2. */
LPSDK_API int CheckParamterCreateSocketByIPType(int type, int broadcast, const char* ip);
/** A socket of ip's family: type 1 stream, 2 datagram (broadcast 1 enables
 * broadcasting). IPv4 sockets are bound to a port the system chooses, IPv6
 * sockets to port 3000. Returns the descriptor. */
LPSDK_API int CreateSocketByIPType(int type, int broadcast, const char* ip);
/** CreateSocketByIPType for IPv4. */
LPSDK_API int CreateSocket(int type, int broadcast);
/** Closes fd unless it is negative; returns 0. */
LPSDK_API int CloseSocket(int fd);
/** 0 when TCPConnect would accept its arguments; -2 for a bad one, -4 for an invalid address text.
 */
LPSDK_API int checkParamterTCPConnect(int fd, const char* ip, int port, int timeout);
/** Connects the stream socket fd, waiting at most timeout ms; fd is blocking
 * again afterwards. -3 when the wait ran out, -1 when refused or failed. */
LPSDK_API int TCPConnect(int fd, const char* ip, int port, int timeout);
/** One send of length bytes; the count sent, or -1. Never raises SIGPIPE. */
LPSDK_API int TCPSend(int fd, const char* data, int length, int timeout);
/** One receive of at most size bytes; the count, or -1 on close, time-out or error. */
LPSDK_API int TCPReceive(int fd, char* buffer, int size, int timeout);
/** 0 when UDPSend would accept its arguments; -2 for a bad one, -4 for an invalid address text. */
LPSDK_API int checkParamterUDPSend(int fd, const char* ip, int port, const char* data, int length,
                                   int timeout, int broadcast);
/** 0 when UDPReceive would accept its arguments; -2 for a bad one, -4 for an invalid address text.
 */
LPSDK_API int checkParamterUDPReceive(int fd, const char* ip, int port, char* buffer, int size,
                                      int timeout, int broadcast);
/** One datagram to ip:port (broadcast 0), or to the IPv4 limited broadcast /
 * IPv6 link-local all-nodes group at port (broadcast 1). The count sent, or -1. */
LPSDK_API int UDPSend(int fd, const char* ip, int port, const char* data, int length, int timeout,
                      int broadcast);
/** One datagram of at most size bytes; ip, port and broadcast only choose the
 * family of the sender record. The count, or -1 on time-out or error. */
LPSDK_API int UDPReceive(int fd, const char* ip, int port, char* buffer, int size, int timeout,
                         int broadcast);

/** Most bytes EnumPrinterIP writes into result, terminator included. */
#define LPSDK_ENUM_PRINTER_IP_MAX 1024
/** Finds IPv4 printers by a broadcast on UDP port 3000 and writes their
 * addresses as "a@b@...", NUL-terminated, into result, which must hold
 * LPSDK_ENUM_PRINTER_IP_MAX bytes; addresses that would not fit are left out.
 * Listens for 3000 ms after the probe. socketType must be 2. Returns the
 * count written, -2 for a null result or another socketType, -1 when the probe
 * cannot be sent. */
LPSDK_API int EnumPrinterIP(char* result, int socketType);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LABEL_PRINTER_SDK_SOCKETS_H */
