// The listener of the in-game yes/no box: it hears the question's id and the answer (1 yes,
// 0 no). Apart from the box, so that the main frame and the scenes can listen without seeing the
// controls the box is made of.
#pragma once

#include <string>

namespace Parts {

class IMessageBoxListener {
public:
    virtual ~IMessageBoxListener() = default;
    virtual void OnMessageBoxResult(const std::string& id, int result) = 0;
};

}  // namespace Parts
