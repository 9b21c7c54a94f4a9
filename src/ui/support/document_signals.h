#pragma once
// The document's notifications as Qt signals: the views and windows that follow the document
// are given one and connect to it themselves.

#include <QObject>

#include "document/document.h"

namespace lexarion {

class DocumentSignals final : public QObject, public DocumentListener {
  Q_OBJECT
 public:
  DocumentSignals(Document& doc, QObject* parent);
  ~DocumentSignals() override;

  Document& Doc() const { return doc_; }

  void BeforeChange(const DocumentChange& change) override { emit AboutToChange(change); }
  void AfterChange(const DocumentChange& change) override { emit Changed(change); }

 signals:
  // Connected directly: the change happens between the two.
  void AboutToChange(const lexarion::DocumentChange& change);
  void Changed(const lexarion::DocumentChange& change);

 private:
  Document& doc_;
};

} // namespace lexarion
