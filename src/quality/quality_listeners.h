// Components that follow the quality and shadow switches. Each subscribes when created
// and applies the current setting before its first frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace slopes {

class QualityListener : public engine::Component {
public:
    virtual void onQualityChanged(bool /*lowQuality*/) {}
    void awake() override;
    void start() override;
    void onDestroy() override;
    ~QualityListener() override;
};

class ShadowListener : public engine::Component {
public:
    virtual void onShadowsChanged(bool /*shadows*/) {}
    void awake() override;
    void start() override;
    void onDestroy() override;
    ~ShadowListener() override;
};

class DisableByQuality : public QualityListener {
public:
    std::vector<engine::GameObject*> lowQualityObjects;
    std::vector<engine::GameObject*> highQualityObjects;
    void onQualityChanged(bool low) override;
};

class DisableComponentOnLowQuality : public QualityListener {
public:
    engine::Component* componentToDisable = nullptr;
    void onQualityChanged(bool low) override;
};

// Its own object is active only in high quality, also when something activates it later.
class DisableOnLowQuality : public QualityListener {
public:
    void onEnable() override;
    void onQualityChanged(bool low) override;
};

// Its own object is active only in low quality. Listens while inactive too.
class EnableOnLowQuality : public QualityListener {
public:
    void onQualityChanged(bool low) override;
};

// Swaps the shader (and texture) of some materials; the renderer fills the two actions.
class ShaderReplacement : public engine::Component {
public:
    std::function<void()> applyLow;
    std::function<void()> applyOriginal;
    bool usingLow() const { return low_; }
    virtual void setLow();
    virtual void setOriginal();

private:
    bool low_ = false;
};

class MaterialsByQuality : public QualityListener {
public:
    std::vector<ShaderReplacement*> replacements;
    bool initialSetup = true;
    // Instantiates the resource "ShaderSetup" (start-up).
    static void Initialize();
    void awake() override;
    void onQualityChanged(bool low) override;
};

// The scene light: hard shadows when shadows are on, none when off.
class DisableShadows : public ShadowListener {
public:
    bool castsShadows = true;
    void onShadowsChanged(bool shadows) override;
};

}  // namespace slopes
