#pragma once
// The server end of one service's socket: accepts conversations of this user,
// hands their orders to a handler and sends data back.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/dde/local_socket.h"

namespace terminal {

class LocalDdeServer {
 public:
  using Client = std::uint32_t;

  class Handler {
   public:
    virtual ~Handler() = default;
    // Whether the service serves the topic; a refused conversation ends.
    virtual bool onInitiate(LocalDdeServer& server, Client client, const std::string& topic) = 0;
    // Advise, request and unadvise orders (an empty unadvise item: all items).
    virtual void onOrder(LocalDdeServer& server, Client client, FrameType type, std::uint16_t format,
                         const std::string& item) = 0;
    virtual void onEnd(LocalDdeServer& server, Client client) = 0;
  };

  LocalDdeServer(std::string service, Handler& handler, PeerUser peerUser = {});
  ~LocalDdeServer();
  LocalDdeServer(const LocalDdeServer&) = delete;
  LocalDdeServer& operator=(const LocalDdeServer&) = delete;

  // Binds the service's socket in the folder; a socket left by a server that
  // is gone is replaced. False with the reason.
  bool listen(const std::filesystem::path& folder, std::string& error);
  const std::string& service() const { return service_; }
  std::vector<int> descriptors() const;
  // Accepts and reads whatever has arrived; problems go to `log`.
  void step(std::string& log);

  void sendData(Client client, std::uint16_t format, std::string_view item, std::string_view data, bool ackWanted);
  void acknowledge(Client client, std::string_view item, bool positive);
  void terminate(Client client);
  int clients() const { return static_cast<int>(clients_.size()); }

 private:
  void serve(Client client, std::string& log);
  void drop(Client client);

  std::string service_;
  Handler& handler_;
  PeerUser peerUser_;
  int listenFd_ = -1;
  std::filesystem::path path_;
  std::map<Client, std::unique_ptr<FramedSocket>> clients_;
  std::map<Client, bool> initiated_;
  Client last_ = 0;
};

}  // namespace terminal
