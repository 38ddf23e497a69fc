#pragma once
// The page-link component each window of the suite carried: a desktop page
// number and a linked-form flag, listed process-wide while it exists.
#include <QObject>

#include <vector>

namespace lpforge {

class TWexDTPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(int DTPage MEMBER DTPage)
  Q_PROPERTY(bool LinkedForm MEMBER LinkedForm)
 public:
  explicit TWexDTPage(QObject* parent = nullptr);
  ~TWexDTPage() override;

  int DTPage = 0;
  bool LinkedForm = false;

  static const std::vector<TWexDTPage*>& instances();
};

}  // namespace lpforge
