// Components that follow the quality and shadow switches. Each subscribes when created
// and applies the current setting before its first frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace engine {
class World;
}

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

// Swaps the shader of some materials between the original and its low-quality replacement.
class ShaderReplacement : public engine::Component {
public:
    engine::ShaderId original = engine::ShaderId::Standard;
    engine::ShaderId replacement = engine::ShaderId::Mobile;
    std::vector<engine::Material*> m_materials;
    // Each material gets the replacement shader (unless it has it already).
    virtual void setLow();
    // Each material gets the original shader back.
    virtual void setOriginal();
};

// Also swaps the materials' main texture.
class ShaderReplacementTexture : public ShaderReplacement {
public:
    engine::TextureId originalTex = -1;
    engine::TextureId lowTex = -1;
    void setLow() override;
    void setOriginal() override;
};

// The "ShaderSetup" object: lives across scene loads and keeps its replacements on the
// current quality, from its creation on (the first call included).
class SetShaders : public engine::Component {
public:
    std::vector<ShaderReplacement*> replacements;
    void awake() override;
    void onDestroy() override;
    ~SetShaders() override;
    void onQualityChanged(bool low);
};

// Registers the "ShaderSetup" template: the shared material swaps to the mobile shader in
// low quality.
void registerQualityTemplates(engine::World& world);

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
