#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// A small HTTP server on 127.0.0.1 (a free port) for tests that fetch over the network. It
// answers GET requests from a table of paths; a path not in the table gets 404, and the path
// "/silent" is accepted but never answered, for timeouts. A table entry is matched against the
// whole request target first, then against its path alone (the query left off). Every request
// is recorded; a responder, when given, answers each request instead of the table.
class LocalHttpServer {
public:
    struct Answer {
        Answer(std::string contentType = "application/xml", std::string body = {}, int status = 200,
               std::string headers = {})
            : ContentType(std::move(contentType)), Body(std::move(body)), Status(status),
              Headers(std::move(headers)) {}
        std::string ContentType;
        std::string Body;
        int Status;
        std::string Headers; // more header lines, each ending in CR LF
    };

    // One request as it came: its path and its query (the text after "?", still encoded).
    struct Request {
        std::string Path;
        std::string Query;
    };
    using Responder = std::function<Answer(const Request&)>;

    explicit LocalHttpServer(std::map<std::string, Answer> answers)
        : m_answers(std::move(answers)) {
        Start();
    }
    // A template, so that LocalHttpServer({}) still means an empty table.
    template <typename Function,
              typename = std::enable_if_t<std::is_invocable_r_v<Answer, Function&, const Request&>>>
    explicit LocalHttpServer(Function responder) : m_responder(std::move(responder)) {
        Start();
    }
    ~LocalHttpServer() {
        m_stop = true;
        m_thread.join();
        for (int held : m_held)
            ::close(held);
        ::close(m_listen);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void Start() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the test HTTP server could not start");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_listen, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0)
                Reply(client);
        }
    }

    void Reply(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/silent") {
            m_held.push_back(client);
            return;
        }
        const std::size_t mark = path.find('?');
        Request received{path.substr(0, mark),
                         mark == std::string::npos ? std::string() : path.substr(mark + 1)};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(received);
        }
        const Answer answer = Respond(path, received);
        const std::string reply = "HTTP/1.1 " + std::to_string(answer.Status) +
                                  " X\r\nContent-Type: " + answer.ContentType +
                                  "\r\nContent-Length: " + std::to_string(answer.Body.size()) +
                                  "\r\n" + answer.Headers + "Connection: close\r\n\r\n" +
                                  answer.Body;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t put =
                ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += static_cast<std::size_t>(put);
        }
        ::close(client);
    }

    Answer Respond(const std::string& target, const Request& request) const {
        if (m_responder)
            return m_responder(request);
        auto found = m_answers.find(target);
        if (found == m_answers.end())
            found = m_answers.find(request.Path);
        return found != m_answers.end() ? found->second : Answer{"text/plain", "missing", 404};
    }

    std::map<std::string, Answer> m_answers;
    Responder m_responder;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::vector<int> m_held; // silent connections, closed when the server stops
    std::thread m_thread;
};
