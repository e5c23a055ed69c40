// CKeltorMessage: base of the change messages a dispatcher sends to the values subscribed to it.
// A sender builds the message on its own stack for one dispatch; it holds plain pointers.
#pragma once

class CKVString;
class CKeltorValue;

class CKeltorMessage {
 public:
  CKeltorMessage() = default;
  virtual ~CKeltorMessage() = default;
  CKeltorMessage(const CKeltorMessage&) = delete;
  CKeltorMessage& operator=(const CKeltorMessage&) = delete;

  // The registered name of the message kind; kinds compare by this pointer.
  virtual const char* GetMessageType() const = 0;
  virtual bool IsPropChange() const { return false; }
  virtual bool IsFromProperty() const { return false; }
  virtual CKVString* GetProperty() const { return nullptr; }
};
