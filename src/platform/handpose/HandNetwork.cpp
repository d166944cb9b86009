#include "platform/handpose/HandNetwork.h"

#include "platform/handpose/TfliteGraphCheck.h"


#include <fstream>
#include <iterator>

std::unique_ptr<HandNetwork> HandNetwork::load(const std::string &path, Engine engine, int threads,
                                               std::string *error)
{
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file) {
        if (error)
            *error = "the file is missing";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<TfliteModel> model = TfliteModel::parse(bytes, error);
    return model ? build(*model, engine, threads, error) : nullptr;
}

std::unique_ptr<HandNetwork> HandNetwork::build(const TfliteModel &model, Engine engine, int threads,
                                                std::string *error)
{
    // An engine trusts the shapes it is given: a graph that contradicts
    // itself is refused before any engine sees it.
    if (const std::optional<std::string> problem = TfliteGraphCheck::problem(model)) {
        if (error)
            *error = "the model's graph is damaged: " + *problem;
        return nullptr;
    }
    std::unique_ptr<HandNetwork> net = engine(model, threads, error);
    if (!net)
        return nullptr;

    // A trial run on a blank image: shapes that contradict each other fail
    // here, once, rather than on every frame.
    const std::vector<std::vector<float>> outputs =
        net->run(std::vector<float>(size_t(net->inputHeight()) * net->inputWidth() * 3, 0.0f));
    bool fits = outputs.size() == model.outputs.size();
    for (size_t i = 0; fits && i < outputs.size(); ++i) {
        size_t declared = 1;
        for (int d : model.tensors[size_t(model.outputs[i])].shape)
            declared *= size_t(d);
        fits = outputs[i].size() == declared;
    }
    if (!fits) {
        if (error)
            *error = "the network's outputs do not have the shapes the model declares";
        return nullptr;
    }
    return net;
}
