// CKeltorMessage: base of the change messages a dispatcher sends to the values linked to it. A
// sender builds the message on its own stack for one dispatch; it holds plain pointers, and the
// sender keeps what they name alive for the call. Receivers tell kinds apart by record identity:
//
//   if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(pMsg))
//     Follow(pAdded->GetIndex(), pAdded->GetNewValue());
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CSimpleType.h"

class CClassSpecification;
class CKeltorValue;
class CZTObject;
class PropData;

class CKeltorMessage {
 public:
  using CMessageType = CSimpleType<CKeltorMessage>;

  CKeltorMessage() = default;
  virtual ~CKeltorMessage() = default;
  CKeltorMessage(const CKeltorMessage&) = delete;
  CKeltorMessage& operator=(const CKeltorMessage&) = delete;

  // The kind's record, registered on the kind's first use.
  virtual const CMessageType& GetMessageType() const = 0;
  // Whether this reports a change of lvObject's property that pClass expects at nIndex. The
  // property kinds that can say yes name objects, which answer for their own properties.
  virtual bool IsPropChange(CZTObject* lvObject, const CClassSpecification* pClass, int32_t nIndex) const;
  // Whether this is about pObject's slot for the property pClass expects at nIndex.
  virtual bool IsFromProperty(CZTObject* pObject, const CClassSpecification* pClass, int32_t nIndex) const;
  // The property slot the message is about; none for most kinds.
  virtual PropData* GetProperty() const { return nullptr; }
};

// The message as M when it is of M's kind, else null.
template <typename M>
const M* KeltorMessageCast(const CKeltorMessage* pMsg) {
  return (pMsg && &pMsg->GetMessageType() == &M::GetStaticMessageType()) ? static_cast<const M*>(pMsg) : nullptr;
}

// Declares the kind's record (defined with KELTOR_DEFINE_MESSAGE_KIND) and answers it.
#define KELTOR_MESSAGE_KIND()                                        \
  static const CKeltorMessage::CMessageType& GetStaticMessageType(); \
  const CKeltorMessage::CMessageType& GetMessageType() const override { return GetStaticMessageType(); }

#define KELTOR_DEFINE_MESSAGE_KIND(Class, szName)                   \
  const CKeltorMessage::CMessageType& Class::GetStaticMessageType() { \
    static CKeltorMessage::CMessageType s_type(szName);             \
    return s_type;                                                  \
  }
