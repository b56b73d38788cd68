/*
 * Each function registers its name on the message bus on its first call and keeps the returned id
 * in a function-local static. Later calls return the same number without registering again. C++
 * initializes such a static once, even when first calls race.
 */
#include "RegisteredMessages.h"

#include "platform/sys/MessageBus.h"

unsigned UpdateTablesMessage() {
  static const unsigned id = sys::RegisterMessage(kUpdateTablesMessageName);
  return id;
}

unsigned UpdateQueriesMessage() {
  static const unsigned id = sys::RegisterMessage(kUpdateQueriesMessageName);
  return id;
}

unsigned UpdateProgramsMessage() {
  static const unsigned id = sys::RegisterMessage(kUpdateProgramsMessageName);
  return id;
}

unsigned DialogActiveMessage() {
  static const unsigned id = sys::RegisterMessage(kDialogActiveMessageName);
  return id;
}

unsigned WinMgrMessage() {
  static const unsigned id = sys::RegisterMessage(kWinMgrMessageName);
  return id;
}
