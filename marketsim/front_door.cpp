/*
 * Accepts loopback connections on a TLS port and a plain port, one thread per connection, and
 * relays each one to the backend. Each connection thread buffers the client's bytes, splits whole
 * requests off the front with takeRequest, logs each, asks inspect_ which fault it meets, then
 * either acts on the fault itself or forwards the raw head with two added headers over a backend
 * connection opened on first use. The closing_ flag and the wake_ condition variable are shared by
 * all threads: pause waits on them, so close() cuts stalls and drips short, and every read, write
 * and poll waits at most 100 ms before it looks at closing_ again.
 */
#include "front_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "pages.h"

namespace marketsim {
namespace {

// Cap on unparsed bytes buffered from one client; once it is passed, the connection ends. It
// equals the backend's payload limit set in marketplace.cpp.
constexpr std::size_t maximumRequestBytes = 64 * 1024 * 1024;

// Binds to loopback only. A port of 0 lets the kernel choose, and getsockname reads back the port
// actually bound into chosenPort. On any failure the socket is closed, -1 is returned and
// chosenPort is left unchanged. SO_REUSEADDR lets a restarted marketplace bind a port that still
// has connections in TIME_WAIT.
int listenOn(int port, int& chosenPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    chosenPort = ntohs(address.sin_port);
    return fd;
}

// Small writes go out at once: with Nagle's rule a relayed answer would wait
// for the delayed acknowledgement of its first part.
void sendAtOnce(int fd) {
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// The backend connection is blocking with no timeouts. Nagle is turned off before connect, so
// forwarded requests leave at once too.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sendAtOnce(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Blocking loop until every byte is sent. MSG_NOSIGNAL turns a closed backend into a failed send
// instead of SIGPIPE. Any error, EINTR included, gives false.
bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// With SO_RCVTIMEO or SO_SNDTIMEO set, a call that times out fails with EAGAIN or EWOULDBLOCK.
// Callers treat that, and EINTR, as "nothing yet" and loop back to check closing_.
bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// The head of the endless body, and its chunks: 64 KiB of a shop's notice
// each, made once and shared by every connection that meets the fault.
constexpr const char* endlessHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n"
    "Transfer-Encoding: chunked\r\n\r\n";

// One chunk in chunked encoding: a hex size line, exactly 64 KiB of repeated paragraphs cut to
// length, then CRLF. For 65536, "%zx" writes "10000". The static local is built once,
// thread-safely, on first use.
const std::string& endlessChunk() {
    static const std::string chunk = [] {
        constexpr std::size_t size = 64 * 1024;
        const std::string paragraph =
            "<p>" + gbk("店铺公告：本店商品均为正品，欢迎选购。") + "</p>\n";
        std::string text;
        while (text.size() < size)
            text += paragraph;
        text.resize(size);
        char head[16];
        std::snprintf(head, sizeof head, "%zx\r\n", size);
        return head + text + "\r\n";
    }();
    return chunk;
}

// One whole request at the front of `inbound`: the logged request and the
// length of its head (up to the blank line) and body.
struct WireRequest {
    // Method, target, headers in wire order (duplicates kept), body, host and cookies.
    LoggedRequest request;
    std::size_t headLength = 0;  // without the final blank line
    // Head, blank line and Content-Length bytes: the amount erased from inbound once the request
    // has been forwarded.
    std::size_t totalLength = 0;
};

// Returns nullopt until both the blank line and every body byte are buffered, so a partial request
// simply waits for more reads. Only Content-Length delimits a body; without it the body is empty.
// Example: "GET / HTTP/1.1\r\nHost: a\r\n\r\n" has headEnd 23, headLength 25 and totalLength 27.
std::optional<WireRequest> takeRequest(const std::string& inbound) {
    const std::size_t headEnd = inbound.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return std::nullopt;
    WireRequest wire;
    wire.headLength = headEnd + 2;
    std::size_t lineStart = 0;
    bool first = true;
    std::size_t contentLength = 0;
    // Stops once lineStart reaches headEnd + 2, the start of the blank line, so the last header
    // line is parsed and the blank line is not.
    while (lineStart < headEnd + 2) {
        const std::size_t lineEnd = inbound.find("\r\n", lineStart);
        const std::string line = inbound.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        // The request line is split at its first two spaces into method and target; the HTTP
        // version is not kept.
        if (first) {
            const std::size_t space = line.find(' ');
            const std::size_t second = line.find(' ', space + 1);
            wire.request.method = line.substr(0, space);
            wire.request.target = line.substr(space + 1, second - space - 1);
            first = false;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // Trims spaces and tabs at both ends; an all-blank value ends up empty.
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        const std::string name = line.substr(0, colon);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            // A non-number gives 0. With repeated Content-Length headers, the last one wins.
            contentLength = std::strtoull(value.c_str(), nullptr, 10);
        }
        wire.request.headers.emplace_back(name, value);
    }
    wire.totalLength = headEnd + 4 + contentLength;
    if (inbound.size() < wire.totalLength)
        return std::nullopt;
    wire.request.body = inbound.substr(headEnd + 4, contentLength);
    wire.request.host = wire.request.header("Host");
    wire.request.cookies = cookieEntriesOf(wire.request.header("Cookie"));
    return wire;
}

}  // namespace

// The SSL_CTX is not freed here; Marketplace::Servers frees it after this door is closed. The log
// must outlive the door.
FrontDoor::FrontDoor(SSL_CTX* tls, int backendPort, RequestLog& log, Inspect inspect,
                     std::function<double()> stallSeconds, std::function<double()> dripSeconds)
    : tls_(tls),
      backendPort_(backendPort),
      log_(log),
      inspect_(std::move(inspect)),
      stallSeconds_(std::move(stallSeconds)),
      dripSeconds_(std::move(dripSeconds)) {}

FrontDoor::~FrontDoor() {
    close();
}

// Both listeners must bind before the acceptor thread starts. On failure close() releases
// whichever listener did open.
bool FrontDoor::open(int tlsPort, int httpPort) {
    tlsListener_ = listenOn(tlsPort, tlsPort_);
    httpListener_ = listenOn(httpPort, httpPort_);
    if (tlsListener_ < 0 || httpListener_ < 0) {
        close();
        return false;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

// closing_ is set first, so the acceptor's poll loop and every connection loop exit within a
// slice, and notify_all ends any pause at once. The acceptor is joined before connections_ is
// walked, because only the acceptor adds to or erases from that list. Listeners are closed last,
// once nothing polls them.
void FrontDoor::close() {
    closing_ = true;
    wake_.notify_all();
    if (acceptor_.joinable())
        acceptor_.join();
    for (Connection& connection : connections_) {
        if (connection.thread.joinable())
            connection.thread.join();
    }
    connections_.clear();
    for (int* listener : {&tlsListener_, &httpListener_}) {
        if (*listener >= 0)
            ::close(*listener);
        *listener = -1;
    }
}

// Index 0 is the TLS listener, so i == 0 tells serve to run a handshake. Connection ids count up
// from 1.
void FrontDoor::acceptLoop() {
    // OpenSSL writes to its socket without MSG_NOSIGNAL: a client gone in the
    // middle of an answer would raise SIGPIPE and end the whole process. The
    // connections' threads inherit this thread's mask, so the signal stays
    // pending on them and the write fails with EPIPE instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!closing_) {
        pollfd listeners[2] = {{tlsListener_, POLLIN, 0}, {httpListener_, POLLIN, 0}};
        if (::poll(listeners, 2, 100) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (!(listeners[i].revents & POLLIN))
                    continue;
                const int client = ::accept4(listeners[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    continue;
                sendAtOnce(client);
                // A std::list keeps each element's address while others are erased, so the
                // thread's reference to its own Connection stays valid.
                Connection& connection = connections_.emplace_back();
                const int id = ++connectionCount_;
                connection.thread = std::thread([this, client, i, id, &connection] {
                    serve(client, i == 0, id);
                    connection.done = true;
                });
            }
        }
        // Finished threads are joined and removed on each pass, which keeps the list to the
        // connections still open.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->done) {
                it->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Because of the predicate, true means the whole time passed and false means closing_ became true.
// A zero or negative time returns at once.
bool FrontDoor::pause(double seconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return closing_.load(); });
}

// The handshake reads time out after 10 s each, so close() may wait that long on a client that
// stalls in a handshake. The SNI name, or "" without one, is counted per connection.
void FrontDoor::serve(int client, bool tls, int id) {
    SSL* ssl = nullptr;
    if (tls) {
        ssl = SSL_new(tls_);
        SSL_set_fd(ssl, client);
        timeval handshakeLimit{10, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &handshakeLimit, sizeof handshakeLimit);
        if (SSL_accept(ssl) <= 0) {
            SSL_free(ssl);
            ::close(client);
            return;
        }
        const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
        log_.countConnection(name != nullptr ? name : "");
    }
    // Reads and writes wait a slice at a time and then look whether the door
    // is closing: a client that stops reading an endless body, or stops in
    // the middle of a TLS record, cannot hold the door open.
    timeval slice{0, 100 * 1000};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);

    // Bytes read, 0 for none yet, -1 once the client is gone.
    auto readClient = [&](char* buffer, int size) {
        // ERR_clear_error makes SSL_get_error report this call's error only. WANT_READ here is
        // usually the 100 ms receive timeout.
        if (ssl != nullptr) {
            ERR_clear_error();
            const int received = SSL_read(ssl, buffer, size);
            if (received > 0)
                return received;
            const int error = SSL_get_error(ssl, received);
            return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? 0 : -1;
        }
        // A return of 0 from recv is the client's orderly close, which maps to -1.
        const ssize_t received = ::recv(client, buffer, static_cast<std::size_t>(size), 0);
        if (received > 0)
            return static_cast<int>(received);
        return received < 0 && wouldBlock() ? 0 : -1;
    };
    // False once the client is gone or the door closes.
    auto writeClient = [&](const char* data, std::size_t size) {
        // closing_ is checked before each attempt, so a client that never reads holds this loop
        // only until the door closes.
        while (size > 0) {
            if (closing_)
                return false;
            if (ssl != nullptr) {
                // A retry after a slice passes the same bytes, as OpenSSL requires.
                ERR_clear_error();
                const int written = SSL_write(ssl, data, static_cast<int>(size));
                if (written <= 0) {
                    const int error = SSL_get_error(ssl, written);
                    if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ)
                        continue;
                    return false;
                }
                data += written;
                size -= static_cast<std::size_t>(written);
            } else {
                const ssize_t sent = ::send(client, data, size, MSG_NOSIGNAL);
                if (sent < 0 && wouldBlock())
                    continue;
                if (sent <= 0)
                    return false;
                data += sent;
                size -= static_cast<std::size_t>(sent);
            }
        }
        return true;
    };

    // Opened on the first forwarded request and kept for the rest of the connection. Each client
    // connection gets its own backend connection, and no other client shares it.
    int backend = -1;
    bool reset = false;
    bool endless = false;
    // What the last request's fault does to the answer the backend relays.
    // The client asks again only once it has the whole answer, so the next
    // request marks where that answer ended.
    bool drip = false;
    bool firstDripByte = false;
    bool dropAnswer = false;
    std::string inbound;
    char buffer[64 * 1024];
    while (!closing_ && !reset && !endless) {
        // With no backend, poll gets a count of 1, and fds[1].revents stays 0 from its
        // initializer.
        pollfd fds[2] = {{client, POLLIN, 0}, {backend, POLLIN, 0}};
        // Bytes OpenSSL has already decrypted and buffered are invisible to poll, so they are read
        // without waiting.
        const bool pending = ssl != nullptr && SSL_has_pending(ssl) == 1;
        if (!pending && ::poll(fds, backend >= 0 ? 2 : 1, 100) <= 0)
            continue;
        if (pending || (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const int received = readClient(buffer, sizeof buffer);
            if (received < 0)
                break;
            inbound.append(buffer, static_cast<std::size_t>(received));
            if (inbound.size() > maximumRequestBytes)
                break;
            // Pipelined requests are taken in order. A reset or an endless body stops the loop
            // before that request is forwarded.
            while (auto wire = takeRequest(inbound)) {
                wire->request.scheme = tls ? "https" : "http";
                wire->request.connection = id;
                log_.add(wire->request);
                const std::optional<FaultKind> fault = inspect_(wire->request);
                if (fault == FaultKind::reset) {
                    reset = true;
                    break;
                }
                if (fault == FaultKind::endlessBody) {
                    endless = true;
                    break;
                }
                // After the stall the request is forwarded as usual; a door that closes during the
                // stall drops it.
                if (fault == FaultKind::stall && !pause(stallSeconds_()))
                    break;
                // Each request sets these again, so a fault applies only to the answer of the
                // request that met it.
                drip = fault == FaultKind::slowDrip;
                firstDripByte = drip;
                dropAnswer = fault == FaultKind::takeThenReset;
                // The raw head ends with the last header's CRLF, so the added lines become
                // headers, and the wire's header order reaches the backend unchanged.
                std::string forwarded = inbound.substr(0, wire->headLength);
                forwarded +=
                    std::string("X-Marketsim-Scheme: ") + (tls ? "https" : "http") + "\r\n";
                // Connection-level faults have no name here and add no header; only site faults
                // tell the backend what to do.
                const std::string faultName = fault ? siteFaultName(*fault) : std::string();
                if (!faultName.empty())
                    forwarded += "X-Marketsim-Fault: " + faultName + "\r\n";
                forwarded += "\r\n" + wire->request.body;
                inbound.erase(0, wire->totalLength);
                if (backend < 0)
                    backend = connectTo(backendPort_);
                // A backend that cannot be reached or written to ends the client connection with a
                // reset.
                if (backend < 0 || !sendAll(backend, forwarded.data(), forwarded.size())) {
                    reset = true;
                    break;
                }
            }
        }
        if (backend >= 0 && !reset && !endless && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t received = ::recv(backend, buffer, sizeof buffer, 0);
            // The backend closing its side ends the client connection as well.
            if (received <= 0)
                break;
            // The first bytes of the answer show the backend has handled the request; the client
            // then gets a reset instead of them.
            if (dropAnswer) {
                // The site has done its part; the client learns nothing of it.
                reset = true;
                break;
            }
            bool relayed = true;
            // The first byte of the answer goes out at once, and each later byte after a pause,
            // even across reads. Example: 3 bytes with 0.5 s gives about 1 s. Client reads wait
            // until the drip ends.
            if (drip) {
                const double seconds = dripSeconds_();
                for (ssize_t i = 0; relayed && i < received; ++i) {
                    relayed = (firstDripByte || pause(seconds)) && writeClient(buffer + i, 1);
                    firstDripByte = false;
                }
            } else {
                relayed = writeClient(buffer, static_cast<std::size_t>(received));
            }
            if (!relayed)
                break;
        }
    }
    // Chunks go out until a write fails, because the client left or the door is closing; the
    // terminating zero chunk is never sent.
    if (endless && writeClient(endlessHead, std::strlen(endlessHead))) {
        const std::string& chunk = endlessChunk();
        while (writeClient(chunk.data(), chunk.size())) {
        }
    }
    if (reset) {
        // A zero linger time makes the close send a reset instead of a FIN.
        linger abort{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else if (ssl != nullptr && !endless) {
        SSL_shutdown(ssl);
    }
    if (ssl != nullptr)
        SSL_free(ssl);
    ::close(client);
    if (backend >= 0)
        ::close(backend);
}

}  // namespace marketsim
