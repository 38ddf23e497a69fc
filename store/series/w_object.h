#pragma once
// Root of the store's objects: a process-wide serial Id and a short name. Objects
// announce their creation, destruction and changes on the notification queue.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

class Stream;

class TWObject {
 public:
  static constexpr int kMaxName = 15;
  static constexpr int kNameBytes = kMaxName + 1;  // length byte and 15 characters

  // The name is cut to 15 characters.
  explicit TWObject(std::string_view name);
  // Reads the 16-byte name field; raises EStoreError when the stream fails.
  explicit TWObject(Stream& stream);
  virtual ~TWObject();
  TWObject(const TWObject&) = delete;
  TWObject& operator=(const TWObject&) = delete;

  std::uint16_t Id() const { return id_; }
  const std::string& Nome() const { return nome_; }

  // Writes the name field; raises EStoreError when the name cannot be stored.
  virtual void Store(Stream& stream) const;
  // A notification handed to every member of a collection.
  virtual void TrataIMsg(std::uint32_t /*message*/) {}
  virtual void Setup() {}
  // Whether the object offers the named interface; the root offers none.
  virtual bool offersInterface(std::string_view /*interface*/) const { return false; }

  // Posts (code, Id) on the program's queue.
  void PoeIMsg(std::uint16_t code) const;

 protected:
  // Our additions, free to change: for subclasses that rename themselves or
  // stream their name with their own fields.
  void setNome(std::string_view name);
  std::array<unsigned char, kNameBytes> encodeName() const;

 private:
  std::uint16_t id_ = 0;
  std::string nome_;
};

// The next object created gets Id 1 again (tests start from a known counter).
void resetObjectIds();

}  // namespace store
