// A drawing: its tables, named blocks, entities in creation order, the current settings that new
// entities take, the selection and the registered cutting edges.
#pragma once

#include "cadengine/entity.h"
#include "cadengine/styles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vendrix::cadengine {

struct Block {
    std::string name;
    Point base;
    std::int32_t id = 0; // identifier (CadBlockGetID), unique in the run
    std::vector<Entity*> entities;
    std::int32_t handle = 0;
};

// Measures the width of a one-line text; the view installs one backed by real fonts.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double Width(const std::string& utf8, double height, double widthFactor, const TextStyle* style) const;
};

class Drawing {
public:
    Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // Removes every entity, block, layer and style; entity and text-style identifiers start
    // again at 1 (block identifiers are never given twice in a run).
    void Purge();
    // Bumped at each purge, so references taken before it can be told stale.
    std::uint64_t Generation() const { return generation_; }

    // --- tables (names compare without regard to letter case)
    LineType* Continuous() const { return lineTypes_.front().get(); }
    LineType* FindLineType(const std::string& name) const;
    // Adds a line type, or refreshes the pattern of the one of that name; returns it.
    LineType* AddLineType(const LineType& lt);
    const std::vector<std::unique_ptr<LineType>>& LineTypes() const { return lineTypes_; }

    Layer* DefaultLayer() const { return layers_.front().get(); } // "0", never purged
    Layer* FindLayer(const std::string& name) const;
    // A new layer; an existing name is returned as it is.
    Layer* AddLayer(const std::string& name, int color, LineType* lt, int lineWeight);
    const std::vector<std::unique_ptr<Layer>>& Layers() const { return layers_; }

    TextStyle* FindTextStyle(const std::string& name) const;
    TextStyle* TextStyleById(std::int32_t id) const;
    TextStyle* AddTextStyle(const std::string& name, const std::string& fontFile);
    const std::vector<std::unique_ptr<TextStyle>>& TextStyles() const { return textStyles_; }

    DimStyle* FindDimStyle(const std::string& name) const;
    DimStyle* AddDimStyle(const std::string& name);
    const std::vector<std::unique_ptr<DimStyle>>& DimStyles() const { return dimStyles_; }

    MlineStyle* FindMlineStyle(const std::string& name) const;
    MlineStyle* AddMlineStyle(const std::string& name);
    const std::vector<std::unique_ptr<MlineStyle>>& MlineStyles() const { return mlineStyles_; }

    Block* FindBlock(const std::string& name) const;
    Block* BlockById(std::int32_t id) const;
    Block* AddBlock(const std::string& name, Point base);
    const std::vector<std::unique_ptr<Block>>& Blocks() const { return blocks_; }

    // --- current settings taken by new entities
    struct Current {
        Layer* layer = nullptr;
        LineType* lineType = nullptr;
        TextStyle* textStyle = nullptr;
        DimStyle* dimStyle = nullptr;
        MlineStyle* mlineStyle = nullptr;
        double textHeight = 2.5;
        int textAlign = kTextAlignDefault;
    };
    Current current;

    // --- entities
    // A new model-space entity with the next identifier and the current layer and line type.
    Entity& Add(Geometry g);
    // A copy of `src` (geometry and properties) with the next identifier, last in the walk.
    Entity& AddCopy(const Entity& src);
    Entity* FindById(std::int32_t id) const;
    // Model-space walk in creation order, erased entities skipped.
    Entity* First() const;
    Entity* Next(const Entity& e) const;
    Entity* Last() const;
    std::vector<Entity*> ModelEntities() const; // not erased, in walk order
    std::size_t EntityCount() const;            // the same, counted
    void Erase(Entity& e);
    // Puts a model-space entity last in the walk, keeping its identifier.
    void MoveToEnd(Entity& e);
    // Takes a model-space entity out of the drawing into the block; false when that would nest
    // the block in itself.
    bool MoveIntoBlock(Entity& e, Block& b);
    std::int32_t NextId() const { return nextId_; }
    void SetNextId(std::int32_t id) { nextId_ = id; }
    // Reading a file places entities with their stored identifiers.
    Entity& AddWithId(Geometry g, std::int32_t id);
    // Text-style and block identifiers given from now on start at least here.
    void ReserveTableIds(std::int32_t nextStyleId, std::int32_t nextBlockId);

    // --- selection and cutting edges
    std::vector<Entity*> selection;
    std::vector<Entity*> edges;
    void Select(Entity& e);
    bool IsSelected(const Entity& e) const;

    // --- state the view keeps here so the engine calls can reach it
    Point cursor;              // drawing point under the mouse at the last mouse event
    bool cursorValid = false;
    double pickTolerance = 1.0; // drawing units
    int paintMark = 0;
    int snapMode = 0;
    int snapOn = 0;
    std::string fileName; // last file opened or saved, with its folder

    const TextMetrics& Metrics() const { return *metrics_; }
    void SetMetrics(std::shared_ptr<const TextMetrics> m);

private:
    Entity& Place(std::unique_ptr<Entity> e);

    std::vector<std::unique_ptr<LineType>> lineTypes_;
    std::vector<std::unique_ptr<Layer>> layers_;
    std::vector<std::unique_ptr<TextStyle>> textStyles_;
    std::vector<std::unique_ptr<DimStyle>> dimStyles_;
    std::vector<std::unique_ptr<MlineStyle>> mlineStyles_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::unique_ptr<Entity>> owned_; // every entity ever made since the last purge
    std::vector<Entity*> walk_;                  // model space; null where an entity left
    std::unordered_map<std::int32_t, Entity*> byId_;
    std::int32_t nextId_ = 1;
    std::int32_t nextStyleId_ = 1;
    std::uint64_t generation_ = 1;
    std::shared_ptr<const TextMetrics> metrics_;
};

// Block-to-drawing transform of every copy of an insert (columns x rows).
std::vector<Transform> InsertTransforms(const InsertGeom& ins);

} // namespace vendrix::cadengine
