/*
 * Relays a Document's before-change and after-change callbacks as Qt signals for as long as this
 * object lives.
 */
#include "ui/support/document_signals.h"

namespace lexarion {

DocumentSignals::DocumentSignals(Document& doc, QObject* parent) : QObject(parent), doc_(doc) {
  doc_.AddListener(this);
}

DocumentSignals::~DocumentSignals() { doc_.RemoveListener(this); }

} // namespace lexarion
